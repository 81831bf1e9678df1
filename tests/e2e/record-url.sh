#!/bin/sh
# Stand-in web browser for the end-to-end tests: Wine's browser launcher runs it
# with the address to open, and it only writes that address down, beside itself.
printf '%s\n' "$1" >> "$(dirname "$0")/recorded-urls.txt"

// What an address is, read the way the browser reads it: its scheme and, for web
// addresses, its host. The client lets a page go only where a game page may go;
// these are the rules it decides by, apart from any window so they are tested on
// their own.
#pragma once

#include <string>

// The scheme of `url` in lower case, without the colon: leading white space (as
// the browser skips it) is passed over. Empty when the address has no scheme. A
// single letter before the colon is a drive ("c:\..."), reported as "file"; an
// address that starts with two slashes or backslashes (a UNC path) is "file" too.
std::wstring UiUrlScheme(const std::wstring& url);

// True for an http or https address.
bool UiIsWebUrl(const std::wstring& url);

// The host of an http or https address in lower case, without user name,
// password or port: "https://good@evil.example:8443/" is "evil.example". Empty
// for any other address.
std::wstring UiUrlHost(const std::wstring& url);

// Whether a page may navigate (itself or a frame) to `url`: web addresses, about:
// pages and javascript: are the page's own business; everything that reaches the
// local machine or another program (file:, UNC and drive paths, res:, search-ms:,
// ms-...: and every other registered protocol) is not. An empty address (a frame
// with no source) stays where it is and is allowed.
bool UiNavigationAllowed(const std::wstring& url);

// Whether `host` is named by `hosts`, a comma-separated list: an entry "name"
// matches that host exactly, ".name" the domain and every host below it; letter
// case and spaces around entries do not count. An empty list names no host.
bool UiHostListed(const std::wstring& host, const std::wstring& hosts);

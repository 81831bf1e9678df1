// What an address is, read the way the browser reads it: its scheme and, for web
// addresses, its host. Only reading: where a page may go is the client's decision
// (client/NavigationPolicy.h), made from these.
#pragma once

#include <string>

// Where the address really starts: the browser skips white space and control
// characters (every code up to U+0020) before it. url.size() for an address of
// nothing but those.
size_t UiUrlStart(const std::wstring& url);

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

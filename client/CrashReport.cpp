/*
 * Works on names, addresses and bytes handed in, touching no file or network itself. SortedDumps
 * filters the names through IsCrashDumpName and sorts them; NewestCrashDump takes the last,
 * CrashDumpsBeyond the first ones. ShouldOfferCrashReport combines the newest name with the
 * address rule, and CrashReportBody builds the upload.
 */
#include "client/CrashReport.h"

#include <algorithm>
#include <cwctype>

#include "skin/core/UiUrl.h"

bool IsCrashDumpName(const std::wstring& name) {
    // "crash-" 8 digits "-" 6 digits "-" at least one digit ".dmp"
    static const wchar_t kPrefix[] = L"crash-";
    // The sum is 27, the shortest full name. Tested first, it keeps the subtractions from size()
    // below from wrapping.
    if (name.size() < 6 + 8 + 1 + 6 + 1 + 1 + 4 || name.compare(0, 6, kPrefix) != 0) return false;
    if (name.compare(name.size() - 4, 4, L".dmp") != 0) return false;
    const std::wstring middle = name.substr(6, name.size() - 10);
    // In "12345678-123456-7" the dashes stand at 8 and 15; every other place must hold a digit, so
    // a third dash fails.
    for (size_t i = 0; i < middle.size(); ++i) {
        const bool dash = i == 8 || i == 15;
        if (dash ? middle[i] != L'-' : !std::iswdigit(middle[i])) return false;
    }
    return true;
}

namespace {

std::vector<std::wstring> SortedDumps(const std::vector<std::wstring>& names) {
    std::vector<std::wstring> dumps;
    for (const std::wstring& n : names)
        if (IsCrashDumpName(n)) dumps.push_back(n);
    // Date and time have fixed widths, so text order is time order.
    std::sort(dumps.begin(), dumps.end());
    return dumps;
}

}  // namespace

std::wstring NewestCrashDump(const std::vector<std::wstring>& names) {
    std::vector<std::wstring> dumps = SortedDumps(names);
    return dumps.empty() ? std::wstring() : dumps.back();
}

std::vector<std::wstring> CrashDumpsBeyond(const std::vector<std::wstring>& names, int keep) {
    std::vector<std::wstring> dumps = SortedDumps(names);
    const size_t kept = keep > 0 ? static_cast<size_t>(keep) : 0;
    if (dumps.size() <= kept) return {};
    // The oldest come first, so cutting the tail drops the kept ones from the list: 7 dumps with
    // keep 5 return the first 2.
    dumps.resize(dumps.size() - kept);
    return dumps;
}

bool CrashReportUrlAllowed(const std::wstring& url) {
    const std::wstring scheme = UiUrlScheme(url);
    if (scheme == L"https") return !UiUrlHost(url).empty();
    if (scheme != L"http") return false;
    const std::wstring host = UiUrlHost(url);
    return host == L"127.0.0.1" || host == L"localhost";
}

bool ShouldOfferCrashReport(const std::wstring& reportUrl, const std::wstring& newest, const std::wstring& lastAsked) {
    return CrashReportUrlAllowed(reportUrl) && !newest.empty() && newest != lastAsked;
}

std::string CrashReportBody(const std::string& boundary, const std::string& product, const std::string& version,
                            const std::string& fileName, const std::string& dump) {
    const std::string open = "--" + boundary + "\r\n";
    std::string body;
    body.reserve(dump.size() + 512);
    body += open + "Content-Disposition: form-data; name=\"product\"\r\n\r\n" + product + "\r\n";
    body += open + "Content-Disposition: form-data; name=\"version\"\r\n\r\n" + version + "\r\n";
    body += open + "Content-Disposition: form-data; name=\"minidump\"; filename=\"" + fileName +
            "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    // Appended by its length, so zero bytes inside the dump survive.
    body += dump;
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

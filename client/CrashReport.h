// What the client decides about the crash reports it keeps, without Windows: which
// files are its dumps, which one to offer at the next start, where a report may go,
// what the upload looks like and what its answer means.
#pragma once

#include <string>
#include <vector>

// Dumps are named "crash-YYYYMMDD-HHMMSS-PID.dmp", so the newest sorts last.
constexpr int kCrashDumpsKept = 5;
bool IsCrashDumpName(const std::wstring& name);

// The newest of `names` that is a dump, or empty.
std::wstring NewestCrashDump(const std::vector<std::wstring>& names);

// Dumps among `names` beyond the newest `keep`, oldest first.
std::vector<std::wstring> CrashDumpsBeyond(const std::vector<std::wstring>& names, int keep);

// Where a report may go: https, or plain http only to this machine itself (a
// collector on the loopback address). A dump holds memory of the process: it never
// crosses a network unencrypted.
bool CrashReportUrlAllowed(const std::wstring& url);

// Whether the start asks about `newest`: a report address is allowed, there is a
// dump, and the player has not been asked about that dump already.
bool ShouldOfferCrashReport(const std::wstring& reportUrl, const std::wstring& newest, const std::wstring& lastAsked);

// The upload's body, multipart/form-data with `boundary`: the product and its
// version as fields, the dump as the file "minidump".
std::string CrashReportBody(const std::string& boundary, const std::string& product, const std::string& version,
                            const std::string& fileName, const std::string& dump);

// An answer in 200..299 means the collector has the report: the dump may go.
inline bool CrashReportDelivered(unsigned status) {
    return status >= 200 && status < 300;
}

#include "client/UserSettingsWin.h"

#include <vector>

#include "client/ClientConfig.h"
#include "skin/win/Scoped.h"

namespace {

// A text value longer than this is no setting of ours.
constexpr DWORD kLongestText = 4096;

}  // namespace

UserSettings::UserSettings() : UserSettings(g_MicroClientConfig.clientName) {}

// A game with no name has no key of its own: nothing is read or written then (an
// empty name would put the values into Software itself).
UserSettings::UserSettings(const std::wstring& clientName)
    : m_key(clientName.empty() ? std::wstring() : L"Software\\" + clientName) {}

bool UserSettings::Read(const wchar_t* name, DWORD& value) const {
    if (m_key.empty()) return false;
    ScopedRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return false;
    DWORD type = 0, data = 0, bytes = sizeof(data);
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &bytes) != ERROR_SUCCESS ||
        type != REG_DWORD || bytes != sizeof(data))
        return false;
    value = data;
    return true;
}

bool UserSettings::Read(const wchar_t* name, std::wstring& value) const {
    if (m_key.empty()) return false;
    ScopedRegKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return false;
    DWORD type = 0, bytes = 0;
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ ||
        bytes > kLongestText * sizeof(wchar_t))
        return false;
    // Room for a terminator the stored text may lack.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    value.assign(text.data());
    return true;
}

bool UserSettings::ReadFlag(const wchar_t* name, bool fallback) const {
    DWORD v = 0;
    return Read(name, v) ? v != 0 : fallback;
}

namespace {

bool WriteValue(const std::wstring& path, const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    if (path.empty()) return false;
    ScopedRegKey key;
    // Set-value rights only: the key is made when it is not there yet.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    return ::RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
}

}  // namespace

bool UserSettings::Write(const wchar_t* name, DWORD value) const {
    return WriteValue(m_key, name, REG_DWORD, &value, sizeof(value));
}

bool UserSettings::Write(const wchar_t* name, const std::wstring& value) const {
    // REG_SZ with its terminating null counted.
    return WriteValue(m_key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

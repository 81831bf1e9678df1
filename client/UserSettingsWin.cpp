#include "client/UserSettingsWin.h"

#include "client/ClientContext.h"
#include "skin/win/WinUtil.h"

namespace {

// A text value longer than this is no setting of ours.
constexpr size_t kLongestText = 4096;

}  // namespace

UserSettings::UserSettings() : UserSettings(Client().config.clientName) {}

// A game with no name has no key of its own: nothing is read or written then (an
// empty name would put the values into Software itself).
UserSettings::UserSettings(const std::wstring& clientName)
    : m_key(clientName.empty() ? std::wstring() : L"Software\\" + clientName) {}

bool UserSettings::Read(const wchar_t* name, DWORD& value) const {
    return !m_key.empty() && UiRegReadDword(HKEY_CURRENT_USER, m_key.c_str(), name, value);
}

bool UserSettings::Read(const wchar_t* name, std::wstring& value) const {
    return !m_key.empty() && UiRegReadText(HKEY_CURRENT_USER, m_key.c_str(), name, value, kLongestText);
}

bool UserSettings::ReadFlag(const wchar_t* name, bool fallback) const {
    DWORD v = 0;
    return Read(name, v) ? v != 0 : fallback;
}

bool UserSettings::Write(const wchar_t* name, DWORD value) const {
    return !m_key.empty() && UiRegWriteDword(HKEY_CURRENT_USER, m_key.c_str(), name, value);
}

bool UserSettings::Write(const wchar_t* name, const std::wstring& value) const {
    return !m_key.empty() && UiRegWriteText(HKEY_CURRENT_USER, m_key.c_str(), name, value);
}

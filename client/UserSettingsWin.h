// The player's own settings, the Win32 half: values under
// HKEY_CURRENT_USER\Software\<clientName>, so they follow the Windows user and need
// no administrator rights; nothing is kept beside the exe. Reads that fail leave
// the caller's default; writes report whether the value now holds what was asked.
#pragma once

#include <windows.h>

#include <string>

class UserSettings {
public:
    // The settings of the game `clientName` (the configuration's, Client().config, when omitted).
    UserSettings();
    explicit UserSettings(const std::wstring& clientName);

    bool Read(const wchar_t* name, DWORD& value) const;
    bool Read(const wchar_t* name, std::wstring& value) const;
    bool ReadFlag(const wchar_t* name, bool fallback = false) const;
    bool Write(const wchar_t* name, DWORD value) const;
    bool Write(const wchar_t* name, const std::wstring& value) const;
    bool WriteFlag(const wchar_t* name, bool on) const { return Write(name, static_cast<DWORD>(on ? 1 : 0)); }

    // HKEY_CURRENT_USER's subkey: Software\<clientName> (empty for a game with no name).
    const std::wstring& KeyPath() const { return m_key; }

private:
    std::wstring m_key;
};

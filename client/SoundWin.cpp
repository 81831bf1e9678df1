#include "client/SoundWin.h"

// The audio interfaces' ids are defined here, in the one file that uses them.
#include <initguid.h>

#include <audiopolicy.h>
#include <mmdeviceapi.h>

#include <string>

#include "client/UserSettings.h"
#include "client/UserSettingsWin.h"
#include "skin/win/ComPtr.h"

// The process's default session (GUID_NULL, not shared with other processes) on the
// device pages play through, held once opened: the same session for as long as
// that device is the default, opened again when another one is.
class SessionVolume {
public:
    ISimpleAudioVolume* Get() {
        ComPtr<IMMDeviceEnumerator> devices;
        if (FAILED(::CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_INPROC_SERVER, IID_IMMDeviceEnumerator,
                                      devices.PutVoid())) ||
            !devices)
            return nullptr;
        ComPtr<IMMDevice> device;
        if (FAILED(devices->GetDefaultAudioEndpoint(eRender, eConsole, device.Put())) || !device) return nullptr;
        const std::wstring id = DeviceId(device.Get());
        if (m_volume && id == m_deviceId) return m_volume.Get();
        ComPtr<IAudioSessionManager> sessions;
        ComPtr<ISimpleAudioVolume> volume;
        if (FAILED(device->Activate(IID_IAudioSessionManager, CLSCTX_INPROC_SERVER, nullptr, sessions.PutVoid())) ||
            !sessions || FAILED(sessions->GetSimpleAudioVolume(nullptr, FALSE, volume.Put())) || !volume)
            return nullptr;
        m_volume = volume;
        m_deviceId = id;
        return m_volume.Get();
    }

private:
    static std::wstring DeviceId(IMMDevice* device) {
        LPWSTR text = nullptr;
        std::wstring id;
        if (SUCCEEDED(device->GetId(&text)) && text) id = text;
        ::CoTaskMemFree(text);
        return id;
    }

    ComPtr<ISimpleAudioVolume> m_volume;
    std::wstring m_deviceId;
};

SessionVolume& ClientSound::Session() {
    // Held to the end, never deleted: at exit COM is gone before static objects, and a
    // release then would call into an unloaded library.
    if (!m_session) m_session = new SessionVolume();
    return *m_session;
}

bool ClientSound::SetSessionMuted(bool muted) {
    ISimpleAudioVolume* volume = Session().Get();
    return volume && SUCCEEDED(volume->SetMute(muted ? TRUE : FALSE, nullptr));
}

bool ClientSound::ReadSessionMuted(bool& muted) {
    ISimpleAudioVolume* volume = Session().Get();
    BOOL now = FALSE;
    if (!volume || FAILED(volume->GetMute(&now))) return false;
    muted = now != FALSE;
    return true;
}

void ClientSound::Load() {
    const UserSettings settings;
    m_state.playerMuted = settings.ReadFlag(kSettingMuted);
    m_state.muteWhenHidden = settings.ReadFlag(kSettingMuteWhenHidden);
    Apply();
}

void ClientSound::SetPlayerMuted(bool muted) {
    m_state.playerMuted = muted;
    UserSettings().WriteFlag(kSettingMuted, muted);
    Apply();
}

void ClientSound::SetMuteWhenHidden(bool on) {
    m_state.muteWhenHidden = on;
    UserSettings().WriteFlag(kSettingMuteWhenHidden, on);
    Apply();
}

void ClientSound::SetGameHidden(bool hidden) {
    if (m_state.gameHidden == hidden) return;
    m_state.gameHidden = hidden;
    Apply();
}

void ClientSound::SetConcealed(bool concealed) {
    if (m_state.concealed == concealed) return;
    m_state.concealed = concealed;
    Apply();
}

void ClientSound::Apply() {
    // Asked only for a change (the device is looked up anew each time: the default one
    // may have changed since); a call that failed (no device yet) is tried again.
    const bool muted = Muted();
    if (muted != m_sessionMuted && SetSessionMuted(muted)) m_sessionMuted = muted;
}

/*
 * Derives silence from four flags; gameHidden counts only with muteWhenHidden.
 */
#include "client/Sound.h"

bool SoundMuted(const SoundState& s) {
    return s.playerMuted || s.concealed || (s.muteWhenHidden && s.gameHidden);
}

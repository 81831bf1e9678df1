// Virtual-key codes the kit and the windows built on it act on. The values are the
// system's, so key messages pass through unchanged; the portable code cannot take
// them from the Windows headers.
#pragma once

constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkF8 = 0x77;

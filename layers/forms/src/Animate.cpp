#include "forms/Animate.h"

#include <commctrl.h>

namespace {
const UINT kRepeatForever = static_cast<UINT>(-1);
}  // namespace

bool TAnimate::Open(const std::string& path) {
    active_ = false;
    return ::SendMessageA(Handle(), ACM_OPENA, 0, reinterpret_cast<LPARAM>(path.c_str())) != FALSE;
}

bool TAnimate::Play(int first, int last) {
    active_ = ::SendMessageA(Handle(), ACM_PLAY, kRepeatForever, MAKELPARAM(first, last)) != FALSE;
    return active_;
}

void TAnimate::Stop() {
    ::SendMessageA(Handle(), ACM_STOP, 0, 0);
    active_ = false;
}

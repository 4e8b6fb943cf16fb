#pragma once
// The classic window framework: application object, frames, dialogs with data
// exchange, message maps, file choosers.
#include "framework/ControlBar.h"
#include "framework/Dialog.h"
#include "framework/DocTemplate.h"
#include "framework/FileDialog.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkIds.h"
#include "framework/Menu.h"
#include "framework/MessageMap.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

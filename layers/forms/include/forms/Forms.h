#pragma once
// The form library the Daxmon program is written against: the application
// object, forms laid out from dialog templates, their controls, actions and
// the main menu built from them, pictures (shown or drawn), animations,
// message dialogs, the common dialogs and the printer the prints go to.
#include "forms/Actions.h"
#include "forms/Animate.h"
#include "forms/Application.h"
#include "forms/Canvas.h"
#include "forms/Controls.h"
#include "forms/DateTime.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Menus.h"
#include "forms/PageControl.h"
#include "forms/Printers.h"
#include "forms/RichEdit.h"
#include "forms/StdActions.h"
#include "forms/SysUtils.h"

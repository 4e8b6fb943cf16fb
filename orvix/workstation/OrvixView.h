#pragma once
#include <framework/Framework.h>

// Never created: the frame paints its own client area.
class COrvixView : public CView {};

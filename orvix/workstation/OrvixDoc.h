#pragma once
#include <framework/Framework.h>

// The program works on no document; the frame needs one all the same.
class COrvixDoc : public CDocument {};

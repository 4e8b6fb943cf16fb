#include "UnitPrincipal.h"

TFormPrincipal* FormPrincipal = nullptr;

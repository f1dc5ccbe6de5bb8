// Everything of the form layer.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Memo.h"
#include "toolkit/MaskEdit.h"

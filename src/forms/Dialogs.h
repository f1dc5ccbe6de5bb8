// The six small windows beside the main one.
#pragma once

#include "forms/Annotation.h"
#include "forms/SetMuxID.h"
#include "forms/Sleep.h"
#include "forms/Statistics.h"
#include "forms/TestPort.h"
#include "forms/Warning.h"

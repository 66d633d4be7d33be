// Every service of the platform layer.
#pragma once

#include "kit/file.h"
#include "kit/input.h"
#include "kit/sjis.h"
#include "kit/system.h"
#include "kit/window.h"

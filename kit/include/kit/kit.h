// Every service of the platform layer.
#pragma once

#include "kit/audio.h"
#include "kit/file.h"
#include "kit/gfx.h"
#include "kit/input.h"
#include "kit/movie.h"
#include "kit/net.h"
#include "kit/sjis.h"
#include "kit/system.h"
#include "kit/text.h"
#include "kit/window.h"

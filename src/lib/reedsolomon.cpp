#include "reedsolomon_p.h"

#include "plants/check_seed.h"

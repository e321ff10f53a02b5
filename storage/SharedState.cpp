#include "SharedState.h"


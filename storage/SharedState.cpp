#include "SharedState.h"

TSharedState& Shared()
{
    static TSharedState state;
    return state;
}

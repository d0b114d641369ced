#include "platform/impersonator.h"

bool Impersonator::impersonate()
{
    return true;
}

bool Impersonator::revert()
{
    return true;
}

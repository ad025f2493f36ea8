#include "engine/RegisterEngineTypes.h"

int main()
{
    engine::RegisterEngineTypes();
    return 0;
}

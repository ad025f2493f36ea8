#include "gameplay/actors/Dog.h"

void Dog::EntityOnAwake()
{
    instance = this;
    Character::EntityOnAwake();
    fsmComponent = EntityAddComponent<DogFsmComponent>();
}

#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

/// Visits, in order and once each, the elements that `list` holds when the walk begins, skipping one that has left
/// the list before its turn; elements added during the walk wait for the next walk. `visit(element)` may add to the
/// list and remove from it, its own element included (a timer that restarts itself moves to the end of its list: a
/// walk that followed it there would skip every element in between). `scratch` keeps the copy's storage between
/// walks.
template <class T, class Visit>
void WalkHeld(std::vector<std::shared_ptr<T>>& list, std::vector<std::shared_ptr<T>>& scratch, Visit visit)
{
    std::vector<std::shared_ptr<T>> walk = std::move(scratch); // a walk begun by a visit gets storage of its own
    walk.assign(list.begin(), list.end());
    for (const std::shared_ptr<T>& element : walk)
        if (std::find(list.begin(), list.end(), element) != list.end())
            visit(element);
    walk.clear();
    scratch = std::move(walk);
}

// Ownership of the C libraries' objects: a unique_ptr whose deleter is the
// library's own free function, named once where the pointer type is.
#pragma once

#include <memory>

// Calls `Free` on what it is given; a pointer to a function that takes a
// gpointer (g_object_unref, g_free) takes any object pointer.
template <auto Free>
struct FreeWith {
    template <class T>
    void operator()(T* p) const
    {
        Free(p);
    }
};

template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

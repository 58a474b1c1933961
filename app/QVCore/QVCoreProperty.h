#pragma once

// A private data member registered under its public property name, for the
// read-only values of this folder: QV_NAMED_PROPERTY(userID_, "userID", ...).
// Use inside QV_REGISTER_CLASS only (.cpp files).
#define QV_NAMED_PROPERTY(member, name, ...)                                                          \
    ::base::detail::property<&Self::member>(name, offsetof(Self, member), ::base::attr::ivar("_" name) \
                                                                              __VA_OPT__(, ) __VA_ARGS__)

#include "dll/engine/conv_registry.h"

namespace {

// Built on first use: registrations run from other files' static initialisers.
std::vector<ConvRegistration>& Registry()
{
    static std::vector<ConvRegistration> registry;
    return registry;
}

} // namespace

const std::vector<ConvRegistration>& RegisteredConverters()
{
    return Registry();
}

const ConvRegistration* RegisteredConverterOf(ConvFactory make)
{
    for (const ConvRegistration& entry : Registry())
        if (entry.make == make)
            return &entry;
    return nullptr;
}

ConvRegistrar::ConvRegistrar(const ConvRegistration& entry)
{
    Registry().push_back(entry);
}

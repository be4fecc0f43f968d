#pragma once
// The AT-SPI2 interfaces (Accessible, Application, Component, Value, Cache) as sd-bus object
// tables that answer from the bridge's model.
#include <systemd/sd-bus.h>

namespace freedesktop {

class AtspiBridge;

// Registers every object of the bridge on `bus`, for as long as the bus lives. False if the bus
// refused one.
bool export_objects(AtspiBridge& bridge, sd_bus* bus);

}  // namespace freedesktop

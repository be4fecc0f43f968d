/*
 * Answers AT-SPI's D-Bus calls for the application root, the frame, the nodes below it and the
 * cache. export_objects hooks a filter and one table per interface onto the bus; a message then
 * passes the filter, a finder that decides whether its path has the interface, and the handler
 * named in the table. Handlers keep no state: they resolve the path again and ask the bridge,
 * which is the user pointer throughout. Property getters append to a reply sd-bus hands them,
 * while method handlers build and send their own.
 */
#include "freedesktop/atspi_objects.hpp"

#include <cstring>
#include <string>

#include "freedesktop/atspi_bridge.hpp"
#include "freedesktop/atspi_roles.hpp"

namespace freedesktop {

namespace {

using Target = AtspiBridge::Target;

// The cast holds because export_objects registers `&bridge`, the finders pass that same pointer
// on, and the tables give their properties offset 0. A nonzero offset would shift the pointer
// before it gets here.
AtspiBridge& bridge_of(void* user) {
    return *static_cast<AtspiBridge*>(user);
}

// The path is looked up afresh for each call, so a node that has left the tree since the client
// learned its path gives nullopt, which the callers turn into an error reply.
std::optional<Target> target_of(sd_bus_message* m, void* user) {
    return bridge_of(user).resolve(sd_bus_message_get_path(m));
}

// sd_bus_error_set returns a negative errno for this error name, so a handler can return the
// result directly and sd-bus sends the error to the caller.
int unknown_object(sd_bus_error* error) {
    return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_OBJECT, "No such accessible object");
}

// Sends a reply built by `fill`.
template <class F>
int reply_with(sd_bus_message* call, F&& fill) {
    sd_bus_message* reply = nullptr;
    // `fill` appends the reply's body and returns a negative errno on failure, which is handed
    // back to sd-bus in place of a sent reply.
    int r = sd_bus_message_new_method_return(call, &reply);
    if (r < 0) return r;
    r = fill(reply);
    // With a null bus, sd_bus_send uses the bus the message belongs to. A reply whose filling
    // failed is not sent half built.
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    // Sending takes its own reference, so ours is dropped whether or not the send took place.
    sd_bus_message_unref(reply);
    return r;
}

// --- org.a11y.atspi.Accessible ---------------------------------------------------------------

int get_name(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* user,
             sd_bus_error* error) {
    // As in the other property getters, sd-bus owns the reply and sends it; the getter only
    // appends the value, with the type its table entry declares.
    const auto t = bridge_of(user).resolve(path);
    if (!t) return unknown_object(error);
    return sd_bus_message_append(reply, "s", bridge_of(user).name_of(*t).c_str());
}

// Shared by the string properties that have no value here, in the Accessible, Application and
// Value tables alike.
int get_empty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
              sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "");
}

int get_parent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
               void* user, sd_bus_error* error) {
    AtspiBridge& b = bridge_of(user);
    const auto t = b.resolve(path);
    if (!t) return unknown_object(error);
    // This case must come first: parent_of has no parent to give for the application, and
    // append_reference would write that as the null reference.
    if (t->kind == Target::Kind::application) {
        // The application's parent is the registry's desktop.
        return sd_bus_message_append(reply, "(so)", b.desktop_name().c_str(),
                                     b.desktop_path().c_str());
    }
    // The frame's parent comes out as the application, and a deeper node's as the node that holds
    // it.
    b.append_reference(reply, b.parent_of(*t));
    return 0;
}

int get_child_count(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                    void* user, sd_bus_error* error) {
    const auto t = bridge_of(user).resolve(path);
    if (!t) return unknown_object(error);
    // The application has one child, the frame, even before the first tree arrives.
    return sd_bus_message_append(reply, "i",
                                 static_cast<int>(bridge_of(user).children_of(*t).size()));
}

int child_at_index(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    int index = 0;
    if (const int r = sd_bus_message_read(m, "i", &index); r < 0) return r;
    const auto children = bridge_of(user).children_of(*t);
    std::optional<Target> child;
    // An index out of range is no error: with three children, -1 and 3 both leave `child` empty,
    // and the client receives the null reference.
    if (index >= 0 && static_cast<std::size_t>(index) < children.size())
        child = Target{Target::Kind::node, children[static_cast<std::size_t>(index)]};
    return reply_with(m, [&](sd_bus_message* r) {
        bridge_of(user).append_reference(r, child);
        return 0;
    });
}

int get_children(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    return reply_with(m, [&](sd_bus_message* r) {
        // The contents signature names one element, without the array's own 'a'; the references
        // appended next become the elements until the container is closed.
        int e = sd_bus_message_open_container(r, 'a', "(so)");
        // children_of gives node ids for the application too, since its one child is the frame, so
        // Kind::node is right for each of them.
        for (toolkit::NodeId id : bridge_of(user).children_of(*t))
            bridge_of(user).append_reference(r, Target{Target::Kind::node, id});
        if (e >= 0) e = sd_bus_message_close_container(r);
        return e;
    });
}

int index_in_parent(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    // The frame is 0 in the application; the application itself gets -1, as it has no parent
    // within the bridge.
    return sd_bus_reply_method_return(m, "i", bridge_of(user).index_in_parent(*t));
}

int relation_set(sd_bus_message* m, void*, sd_bus_error*) {
    return reply_with(m, [](sd_bus_message* r) {
        // An empty array still has to be opened and closed with its element type, so that the
        // reply carries the signature the table promises.
        int e = sd_bus_message_open_container(r, 'a', "(ua(so))");
        if (e >= 0) e = sd_bus_message_close_container(r);
        return e;
    });
}

int role(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    return sd_bus_reply_method_return(m, "u", bridge_of(user).role_of(*t));
}

// Covers the roles role_of can return; a role added there needs its name here too, or clients hear
// "unknown".
const char* role_name(std::uint32_t role) {
    switch (role) {
        case atspi::role_application:
            return "application";
        case atspi::role_frame:
            return "frame";
        case atspi::role_progress_bar:
            return "progress bar";
        default:
            return "unknown";
    }
}

// Also serves GetLocalizedRoleName, so both calls give the same English name.
int get_role_name(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    return sd_bus_reply_method_return(m, "s", role_name(bridge_of(user).role_of(*t)));
}

int state(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    const auto words = bridge_of(user).states_of(*t);
    return reply_with(m, [&](sd_bus_message* r) {
        // The size is in bytes, not elements: states_of returns two words, so 8. The low word
        // comes first; state bit 33 would be bit 1 of the second word.
        return sd_bus_message_append_array(r, 'u', words.data(), words.size() * sizeof words[0]);
    });
}

int attributes(sd_bus_message* m, void*, sd_bus_error*) {
    return reply_with(m, [](sd_bus_message* r) {
        // A D-Bus dictionary is an array of entries, so no attributes means an empty array of
        // "{ss}".
        int e = sd_bus_message_open_container(r, 'a', "{ss}");
        if (e >= 0) e = sd_bus_message_close_container(r);
        return e;
    });
}

// The answer is the same root reference for whichever object was asked, so the path is not
// resolved here.
int application(sd_bus_message* m, void* user, sd_bus_error*) {
    return reply_with(m, [&](sd_bus_message* r) {
        bridge_of(user).append_reference(r, Target{Target::Kind::application, 0});
        return 0;
    });
}

// Used both to list the Value interface and to find objects for it, so what a node announces and
// what it answers cannot drift apart. The kind is tested first, leaving role_of to nodes.
bool is_busy_indicator(AtspiBridge& b, const Target& t) {
    return t.kind == Target::Kind::node && b.role_of(t) == atspi::role_progress_bar;
}

// The names listed here have to agree with the finders below: Application for the root, Component
// for the frame and nodes, Value for a progress bar as well.
int interfaces(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    // For "as", sd-bus reads the number of strings first and then that many arguments, so the
    // count must change along with the list.
    if (is_busy_indicator(bridge_of(user), *t))
        return sd_bus_reply_method_return(m, "as", 3, "org.a11y.atspi.Accessible",
                                          "org.a11y.atspi.Component", "org.a11y.atspi.Value");
    const bool app = t->kind == Target::Kind::application;
    return sd_bus_reply_method_return(
        m, "as", 2, "org.a11y.atspi.Accessible",
        app ? "org.a11y.atspi.Application" : "org.a11y.atspi.Component");
}

// sd-bus keeps a pointer to the table instead of copying it, so it needs static storage. Each
// signature must match what its handler reads and appends, because the compiler checks neither.
const sd_bus_vtable accessible_table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", get_name, 0, 0),
    SD_BUS_PROPERTY("Description", "s", get_empty, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", get_empty, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", get_empty, 0, 0),
    SD_BUS_PROPERTY("HelpText", "s", get_empty, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", get_parent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", get_child_count, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", child_at_index, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", get_children, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", index_in_parent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", relation_set, 0),
    SD_BUS_METHOD("GetRole", "", "u", role, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", get_role_name, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", get_role_name, 0),
    SD_BUS_METHOD("GetState", "", "au", state, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", attributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", application, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", interfaces, 0),
    SD_BUS_VTABLE_END};

// --- org.a11y.atspi.Application (the root only) ----------------------------------------------

int get_toolkit_name(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                     sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "velomire");
}

int get_atspi_version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                      sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "2.1");
}

int get_id(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* user,
           sd_bus_error*) {
    // Reads 0 until the registry has written a number through set_id.
    return sd_bus_message_append(reply, "i", bridge_of(user).application_id());
}

// The registry numbers the applications it knows by writing this after Socket.Embed.
int set_id(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* user,
           sd_bus_error*) {
    // application_id() returns a reference, so the number is read straight into the bridge's field
    // and get_id reports it from then on.
    return sd_bus_message_read(value, "i", &bridge_of(user).application_id());
}

// The locale category in the call's argument is not read; the answer is "C" for all of them.
int locale(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "s", "C");
}

// Acknowledges listener registration without recording it: the bridge learns who listens from the
// registry, not from calls on the application object.
int nothing(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "");
}

// Every client asks; an empty address means "talk to me on the accessibility bus".
int application_bus_address(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "s", "");
}

// Id is the one property here with a setter, since the registry writes it; sd-bus refuses writes
// to the others.
const sd_bus_vtable application_table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", get_toolkit_name, 0, 0),
    SD_BUS_PROPERTY("Version", "s", get_empty, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", get_atspi_version, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", get_id, set_id, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", locale, 0),
    SD_BUS_METHOD("RegisterEventListener", "s", "", nothing, 0),
    SD_BUS_METHOD("DeregisterEventListener", "s", "", nothing, 0),
    SD_BUS_METHOD("GetApplicationBusAddress", "", "s", application_bus_address, 0),
    SD_BUS_VTABLE_END};

// --- org.a11y.atspi.Component (the frame and the nodes) --------------------------------------

CoordType coord_type(std::uint32_t value) {
    // Values beyond the enum's three fall back to the screen: 1 stays window, 7 becomes screen.
    // extents_of is thus never given a value without a name.
    return value <= 2 ? static_cast<CoordType>(value) : CoordType::screen;
}

int extents(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    std::uint32_t coords = 0;
    // Arguments are read only once the object is known to exist; a body of another type ends the
    // call with the read's own error.
    if (const int r = sd_bus_message_read(m, "u", &coords); r < 0) return r;
    const AtspiExtents e = bridge_of(user).extents_of(*t, coord_type(coords));
    return sd_bus_reply_method_return(m, "(iiii)", e.x, e.y, e.width, e.height);
}

int position(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    std::uint32_t coords = 0;
    if (const int r = sd_bus_message_read(m, "u", &coords); r < 0) return r;
    const AtspiExtents e = bridge_of(user).extents_of(*t, coord_type(coords));
    // Two separate integers, unlike the single struct "(iiii)" that GetExtents returns.
    return sd_bus_reply_method_return(m, "ii", e.x, e.y);
}

int size(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    // The size is the same in each coordinate type, and window coordinates spare the question to
    // the window system about where the client area lies.
    const AtspiExtents e = bridge_of(user).extents_of(*t, CoordType::window);
    return sd_bus_reply_method_return(m, "ii", e.width, e.height);
}

int contains(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    int x = 0, y = 0;
    std::uint32_t coords = 0;
    if (const int r = sd_bus_message_read(m, "iiu", &x, &y, &coords); r < 0) return r;
    // The point and the rectangle must be in the same coordinates, hence the client's own type is
    // used. The right and bottom edges lie outside: x 10 with width 5 covers 10 to 14.
    const AtspiExtents e = bridge_of(user).extents_of(*t, coord_type(coords));
    return sd_bus_reply_method_return(m, "b", e.contains(x, y) ? 1 : 0);
}

int accessible_at_point(sd_bus_message* m, void* user, sd_bus_error* error) {
    AtspiBridge& b = bridge_of(user);
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    int x = 0, y = 0;
    std::uint32_t coords = 0;
    if (const int r = sd_bus_message_read(m, "iiu", &x, &y, &coords); r < 0) return r;
    std::optional<Target> hit;
    // Only direct children are tested, not their descendants. The loop does not stop at a hit, so
    // where children overlap the last one in tree order wins.
    for (toolkit::NodeId id : b.children_of(*t)) {
        const Target child{Target::Kind::node, id};
        if (b.extents_of(child, coord_type(coords)).contains(x, y)) hit = child;
    }
    // A point outside all the children gives the null reference, not the object that was asked.
    return reply_with(m, [&](sd_bus_message* r) {
        b.append_reference(r, hit);
        return 0;
    });
}

int layer(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    constexpr std::uint32_t layer_widget = 3, layer_window = 7;
    // Comparing the id alone is enough because find_component lets no application target through:
    // the frame is the window layer, and nodes below it are widgets.
    return sd_bus_reply_method_return(m, "u",
                                      t->id == toolkit::root_node_id ? layer_window : layer_widget);
}

int mdi_z_order(sd_bus_message* m, void*, sd_bus_error*) {
    // "n" is D-Bus's signed 16-bit integer; -1 says that the object has no place in a stacking
    // order.
    return sd_bus_reply_method_return(m, "n", static_cast<std::int16_t>(-1));
}

// A client asks a node to take focus: the toolkit hears of it in the next frame's input; no
// node of this view can take focus, so the answer is no.
int grab_focus(sd_bus_message* m, void* user, sd_bus_error* error) {
    const auto t = target_of(m, user);
    if (!t) return unknown_object(error);
    // The bridge passes the request to the runner's event handler, and drops it when there is
    // none.
    bridge_of(user).grab_focus(*t);
    return sd_bus_reply_method_return(m, "b", 0);
}

int alpha(sd_bus_message* m, void*, sd_bus_error*) {
    // The variadic call takes "d" as a double, so the literal needs its decimal point: a plain 1
    // would be passed as an int and misread.
    return sd_bus_reply_method_return(m, "d", 1.0);
}

// Served for the frame and the nodes through find_component, so the handlers see no application
// target.
const sd_bus_vtable component_table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", accessible_at_point, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", extents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", position, 0),
    SD_BUS_METHOD("GetSize", "", "ii", size, 0),
    SD_BUS_METHOD("GetLayer", "", "u", layer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", mdi_z_order, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", grab_focus, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", alpha, 0),
    SD_BUS_VTABLE_END};

// --- org.a11y.atspi.Value (the progress bar) -------------------------------------------------

// A busy indicator measures nothing: screen readers read a range that is a single point, with
// the indeterminate state, as "busy" rather than as a percentage. Read-only.
int get_zero(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
             sd_bus_error*) {
    return sd_bus_message_append(reply, "d", 0.0);
}

// None of these has a setter, so sd-bus itself turns down a client that tries to write
// CurrentValue.
const sd_bus_vtable value_table[] = {SD_BUS_VTABLE_START(0),
                                     SD_BUS_PROPERTY("MinimumValue", "d", get_zero, 0, 0),
                                     SD_BUS_PROPERTY("MaximumValue", "d", get_zero, 0, 0),
                                     SD_BUS_PROPERTY("MinimumIncrement", "d", get_zero, 0, 0),
                                     SD_BUS_PROPERTY("CurrentValue", "d", get_zero, 0, 0),
                                     SD_BUS_PROPERTY("Text", "s", get_empty, 0, 0),
                                     SD_BUS_VTABLE_END};

// --- org.a11y.atspi.Cache ----------------------------------------------------------------------

// Clients ask for it once; an empty cache makes them ask the objects themselves.
int cache_items(sd_bus_message* m, void*, sd_bus_error*) {
    return reply_with(m, [](sd_bus_message* r) {
        // The element type is the cache table's output signature without its leading 'a'; the two
        // must be changed together.
        int e = sd_bus_message_open_container(r, 'a', "((so)(so)(so)iiassusau)");
        if (e >= 0) e = sd_bus_message_close_container(r);
        return e;
    });
}

const sd_bus_vtable cache_table[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", cache_items, 0), SD_BUS_VTABLE_END};

// --- Which object implements which interface ---------------------------------------------------

int find_any(sd_bus*, const char* path, const char*, void* user, void** found, sd_bus_error*) {
    // Returning 0 tells sd-bus that the object does not have this interface. Unlike the finders
    // below, this one accepts whatever path resolves, the application root included.
    if (!bridge_of(user).resolve(path)) return 0;
    *found = user;
    // What is stored in `found` becomes the handlers' user pointer, so it must be the bridge
    // itself for bridge_of to work.
    return 1;
}

int find_application(sd_bus*, const char* path, const char*, void* user, void** found,
                     sd_bus_error*) {
    const auto t = bridge_of(user).resolve(path);
    // Keeps Application off the frame and the nodes, which lie under the same fallback prefix.
    if (!t || t->kind != Target::Kind::application) return 0;
    *found = user;
    return 1;
}

int find_component(sd_bus*, const char* path, const char*, void* user, void** found,
                   sd_bus_error*) {
    const auto t = bridge_of(user).resolve(path);
    // The frame counts as a node here, so it has Component even while no tree is held.
    if (!t || t->kind != Target::Kind::node) return 0;
    *found = user;
    return 1;
}

int find_value(sd_bus*, const char* path, const char*, void* user, void** found, sd_bus_error*) {
    const auto t = bridge_of(user).resolve(path);
    // The role is looked up at each request, so the interface comes and goes with the node's role
    // in the current tree.
    if (!t || !is_busy_indicator(bridge_of(user), *t)) return 0;
    *found = user;
    return 1;
}

// Sees every message before dispatch: the first call from a client turns tree building on.
int watch_requests(sd_bus_message* m, void* user, sd_bus_error*) {
    std::uint8_t type = 0;
    const char* path = sd_bus_message_get_path(m);
    // Replies and signals do not count as requests, and a message may have no path at all, so that
    // is checked before comparing. 16 is the length of the prefix with its closing slash, which
    // keeps out a path that merely begins alike.
    if (sd_bus_message_get_type(m, &type) >= 0 && type == SD_BUS_MESSAGE_METHOD_CALL && path &&
        std::strncmp(path, "/org/a11y/atspi/", 16) == 0)
        bridge_of(user).saw_request(m);
    // A nonzero result would mark the message as handled, and the object tables would never see
    // it.
    return 0;  // let dispatch go on
}

}  // namespace

// Returns false as soon as one registration fails and tries none after it; those already made stay
// with the bus. The bus holds a bare pointer to the bridge, so the bridge must exist for as long
// as the bus can dispatch to it.
bool export_objects(AtspiBridge& bridge, sd_bus* bus) {
    // Floating registrations: the bus owns them and they go with it, whenever it goes.
    bool ok = sd_bus_add_filter(bus, nullptr, watch_requests, &bridge) >= 0;
    // The root path lies under the prefix too, so one fallback table per interface covers all.
    ok = ok &&
         sd_bus_add_fallback_vtable(bus, nullptr, atspi::node_prefix, "org.a11y.atspi.Accessible",
                                    accessible_table, find_any, &bridge) >= 0;
    // The same prefix is registered once per interface, and the finder given with each table
    // narrows it to the objects that have it.
    ok = ok &&
         sd_bus_add_fallback_vtable(bus, nullptr, atspi::node_prefix, "org.a11y.atspi.Application",
                                    application_table, find_application, &bridge) >= 0;
    ok = ok &&
         sd_bus_add_fallback_vtable(bus, nullptr, atspi::node_prefix, "org.a11y.atspi.Component",
                                    component_table, find_component, &bridge) >= 0;
    ok = ok && sd_bus_add_fallback_vtable(bus, nullptr, atspi::node_prefix, "org.a11y.atspi.Value",
                                          value_table, find_value, &bridge) >= 0;
    // The cache sits at one fixed path, so it needs no finder and answers whatever the tree holds.
    ok = ok && sd_bus_add_object_vtable(bus, nullptr, atspi::cache_path, "org.a11y.atspi.Cache",
                                        cache_table, &bridge) >= 0;
    return ok;
}

}  // namespace freedesktop

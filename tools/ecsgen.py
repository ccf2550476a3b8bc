#!/usr/bin/env python3
"""Generates the game's ECS access layer from ecs/components.catalog.

Usage: ecsgen.py CATALOG OUTDIR [CLANG_FORMAT]   generate (formatted in the repository's style when a
                                                clang-format program is named)
       ecsgen.py --list CATALOG                 print the generated files, one a line (for the build)
Writes OUTDIR/ecs/*.hpp|cpp, rewriting a file only when its text changed, so builds stay incremental.
"""
import concurrent.futures
import os
import re
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ENUMS = {"BoosterType", "Stage", "TargetType", "IncrementalButtonType", "BlockColor", "BlockType",
         "TutorialType", "ObstacleType", "PanelType"}
CONFIGS = {"IBlockConfig", "IBoosterConfig", "IGameConfig", "ILevelConfig", "ILevelSetConfig",
           "IParticleConfig", "ITileConfig", "ITutorialConfig"}
SCALARS = {"int": "int", "float": "float", "bool": "bool", "string": "std::string", "Int2": "::Int2",
           "Int3": "::Int3", "Float2": "::Float2", "Float3": "::Float3", "Color": "::Color",
           "callback": "std::function<void()>", "collider": "engine::BoxCollider*",
           "sprite": "const engine::Sprite*", "IView": "::IView*", "HapticPreset": "engine::HapticPreset",
           "PointerKind": "engine::PointerKind"}
EVENT_KINDS = ("self", "self-removed", "any", "any-removed")
KIND_WORDS = {"data", "flag", "unique", "listener", "listener-any", "cleanup", "nosuffix"}


class CatalogError(Exception):
    pass


def cpp_type(t, where):
    m = re.fullmatch(r"(list|array)<(\w+)>", t)
    if m:
        return "std::vector<%s>" % cpp_type(m.group(2), where)
    if t in SCALARS:
        return SCALARS[t]
    if t in ENUMS:
        return "::" + t
    if t in CONFIGS:
        return "const ::%s*" % t
    raise CatalogError("%s: unknown field type '%s'" % (where, t))


def is_cheap(t):
    return not (t.startswith("std::") or t == "::IView*")


def lower_first(s):
    return s[0].lower() + s[1:]


class Component:
    def __init__(self, context, index, name, kinds, fields, events, line):
        self.context, self.index, self.name, self.line = context, index, name, line
        self.kinds, self.fields, self.events = kinds, fields, events
        self.shared = False
        self.room = None  # (per cell, besides) made ahead at a level start; None: one per entity

    @property
    def is_flag(self):
        return "flag" in self.kinds

    @property
    def is_unique(self):
        return "unique" in self.kinds

    @property
    def listener_kind(self):
        if "listener" in self.kinds:
            return "self"
        if "listener-any" in self.kinds:
            return "any"
        return None

    @property
    def cls(self):
        return self.name if "nosuffix" in self.kinds else self.name + "Component"

    @property
    def camel(self):
        return lower_first(self.name)


class Index:
    def __init__(self, name, context, builder, all_of, none_of, key_comp, key_field, key_type, nonempty):
        self.name, self.context, self.builder = name, context, builder
        self.all_of, self.none_of = all_of, none_of
        self.key_comp, self.key_field, self.key_type, self.nonempty = key_comp, key_field, key_type, nonempty


def parse(path):
    contexts, order, indices = {}, [], []
    current = None
    with open(path) as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            where = "%s:%d" % (os.path.basename(path), n)
            if not line.strip():
                continue
            if line.startswith("context "):
                current = line.split()[1]
                contexts[current] = []
                order.append(current)
                continue
            if line.startswith("index "):
                parts = [p.strip() for p in line[len("index "):].split("|")]
                if len(parts) != 5:
                    raise CatalogError("%s: an index line has five columns" % where)
                name, ctx, builder, groups, key = parts
                all_m = re.search(r"all\(([^)]*)\)", groups)
                none_m = re.search(r"none\(([^)]*)\)", groups)
                km = re.fullmatch(r"(\w+)\.(\w+):\s*(\w+)(\s+nonempty)?", key)
                if not all_m or not km:
                    raise CatalogError("%s: cannot read the index groups or key" % where)
                split = lambda m: [s.strip() for s in m.group(1).split(",") if s.strip()] if m else []
                indices.append(Index(name, ctx, builder, split(all_m), split(none_m), km.group(1), km.group(2),
                                     km.group(3), bool(km.group(4))))
                continue
            if current is None:
                raise CatalogError("%s: component outside a context block" % where)
            parts = [p.strip() for p in line.split("|")]
            while len(parts) < 4:
                parts.append("")
            name, kinds, fields, events = parts[:4]
            kinds = kinds.split()
            room = None
            for k in kinds:
                if k.startswith("room:"):
                    m = re.fullmatch(r"room:(?:(\d+)c\+)?(\d+)", k)
                    if not m:
                        raise CatalogError("%s: a room reads room:<per cell>c+<besides>, e.g. room:2c+16 or room:8" % where)
                    room = (int(m.group(1) or 0), int(m.group(2)))
                elif k not in KIND_WORDS:
                    raise CatalogError("%s: unknown kind '%s'" % (where, k))
            kinds = [k for k in kinds if not k.startswith("room:")]
            flist = []
            for fdecl in [x.strip() for x in fields.split(";") if x.strip()]:
                fname, _, ftype = fdecl.partition(":")
                flist.append((fname.strip(), cpp_type(ftype.strip(), where)))
            evs = events.split()
            for e in evs:
                if e not in EVENT_KINDS:
                    raise CatalogError("%s: unknown event '%s'" % (where, e))
            comps = contexts[current]
            comps.append(Component(current, len(comps), name, kinds, flist, evs, where))
            comps[-1].room = room
            if room and ("flag" in kinds or "unique" in kinds):
                raise CatalogError("%s: only a data or listener component that is not unique takes a room" % where)
    # Listener components hold a list of their own interface.
    for ctx in order:
        for c in contexts[ctx]:
            if c.listener_kind:
                c.fields = [("value", "std::vector<I%s*>" % c.name)]
            if c.is_flag and c.fields:
                raise CatalogError("%s: a flag has no fields" % c.line)
        names = [c.name for c in contexts[ctx]]
        if names != sorted(names):
            raise CatalogError("components of context %s must be in alphabetical order" % ctx)
    by_name = {}
    for ctx in order:
        for c in contexts[ctx]:
            by_name.setdefault(c.name, []).append(c)
    for name, comps in by_name.items():
        if len(comps) > 1:
            for c in comps:
                c.shared = True
            if any(c.fields != comps[0].fields or c.is_flag != comps[0].is_flag for c in comps):
                raise CatalogError("shared component %s must have the same fields everywhere" % name)
    return contexts, order, indices


def event_names(c, ev):
    """(listener component, interface, callback, event system) of one event of a component."""
    prefix = c.context if c.shared else ""
    if ev == "self":
        return (prefix + c.name + "Listener", "I%s%sListener" % (prefix, c.name), "On" + c.name,
                prefix + c.name + "EventSystem")
    if ev == "self-removed":
        return (prefix + c.name + "RemovedListener", "I%s%sRemovedListener" % (prefix, c.name),
                "On%sRemoved" % c.name, prefix + c.name + "RemovedEventSystem")
    if ev == "any":
        return ("Any%sListener" % c.name, "IAny%sListener" % c.name, "OnAny" + c.name,
                "Any%sEventSystem" % c.name)
    return ("Any%sRemovedListener" % c.name, "IAny%sRemovedListener" % c.name, "OnAny%sRemoved" % c.name,
            "Any%sRemovedEventSystem" % c.name)


def param_type(t):
    # Text and lists are copied into the pooled component's own storage, which keeps its capacity, so
    # adding or replacing them allocates nothing once warm.
    if t == "std::string":
        return "std::string_view"
    if t.startswith("std::vector<"):
        return "const %s&" % t
    return t


def params(fields, prefix="new"):
    out = []
    for fname, ftype in fields:
        pname = prefix + fname if prefix else lower_first(fname)
        out.append("%s %s" % (param_type(ftype), pname))
    return ", ".join(out)


def assign_one(f, t):
    if t == "std::string":
        return "c->%s.assign(new%s);" % (f, f)
    if t.startswith("std::vector<"):
        return "c->%s = new%s;" % (f, f)
    return "c->%s = %s;" % (f, ("std::move(new%s)" % f) if not is_cheap(t) else "new" + f)


def assign(fields):
    return " ".join(assign_one(f, t) for f, t in fields)


HEADER = "// Generated from ecs/components.catalog by tools/ecsgen.py. Do not edit.\n#pragma once\n"


def gen_components(contexts, order):
    seen, ifaces, classes = set(), [], []
    for ctx in order:
        for c in contexts[ctx]:
            for ev in c.events:
                lc, iface, cb, _ = event_names(c, ev)
                entity = ctx + "Entity"
                args = ["%s* entity" % entity]
                if ev in ("self", "any") and not c.is_flag:
                    args += ["%s %s" % (t if is_cheap(t) else "const %s&" % t, lower_first(f)) for f, t in c.fields]
                ifaces.append("class %s {\npublic:\n    virtual ~%s() = default;\n    virtual void %s(%s) = 0;\n};\n"
                              % (iface, iface, cb, ", ".join(args)))
            if c.cls in seen:
                continue
            seen.add(c.cls)
            body = []
            if c.is_flag:
                body.append("    %s() = default;\n    explicit %s(bool shared) : ecs::IComponent(shared) {}" % (c.cls, c.cls))
            for f, t in c.fields:
                init = "{}" if t.startswith("::") or t in ("int", "float", "bool") or t.endswith("*") else ""
                body.append("    %s %s%s;" % (t, f, init))
            classes.append("class %s final : public ecs::IComponent {\npublic:\n%s\n};\n" % (c.cls, "\n".join(body)))
    fwd = "".join("class %sContext;\nclass %sEntity;\n" % (ctx, ctx) for ctx in order)
    comps = "".join("class %s;\n" % name for name in sorted(seen))
    cfg = "".join("class %s;\n" % c for c in sorted(CONFIGS))
    forward = (HEADER + "// Names of the generated layer, and the listener interfaces, for headers that hold pointers or\n"
               "// implement a listener; the full classes are in Contexts.hpp.\n"
               "\n#include <functional>\n#include <string>\n#include <vector>\n\n#include \"core/Types.hpp\"\n"
               "\nnamespace engine {\nclass BoxCollider;\nstruct Sprite;\n"
               "enum class HapticPreset : int;\nenum class PointerKind : int;\n}  // namespace engine\nnamespace ecs {\nclass Group;\n}  // namespace ecs\n"
               "class IView;\n" + cfg + "\nclass Contexts;\n" + fwd
               + comps + "\n" + "\n".join(ifaces))
    components = (HEADER + "\n#include \"ecs/Forward.hpp\"\n#include \"ecs/framework/Component.hpp\"\n\n"
                  + "\n".join(classes))
    return forward, components


SHARED_IFACES = {
    "Destroyed": "class IDestroyedEntity {\npublic:\n    virtual ~IDestroyedEntity() = default;\n"
                 "    virtual bool isDestroyed() const = 0;\n    virtual void isDestroyed(bool value) = 0;\n};\n",
    "Color": "class IColorEntity {\npublic:\n    virtual ~IColorEntity() = default;\n    virtual ColorComponent& color() const = 0;\n"
             "    virtual bool hasColor() const = 0;\n    virtual void AddColor(::Color newValue) = 0;\n"
             "    virtual void ReplaceColor(::Color newValue) = 0;\n    virtual void RemoveColor() = 0;\n};\n",
    "Sprite": "class ISpriteEntity {\npublic:\n    virtual ~ISpriteEntity() = default;\n    virtual SpriteComponent& sprite() const = 0;\n"
              "    virtual bool hasSprite() const = 0;\n    virtual void AddSprite(const engine::Sprite* newSprite) = 0;\n"
              "    virtual void ReplaceSprite(const engine::Sprite* newSprite) = 0;\n    virtual void RemoveSprite() = 0;\n};\n",
}


def gen_context_header(ctx, comps):
    E, L, M, C = ctx + "Entity", ctx + "ComponentsLookup", ctx + "Matcher", ctx + "Context"
    out = [HEADER, '\n#include <string>\n#include <string_view>\n#include <vector>\n\n#include "ecs/Components.hpp"\n#include "ecs/SharedEntities.hpp"\n'
           '#include "ecs/framework/Context.hpp"\n#include "ecs/framework/Errors.hpp"\n\n']
    # Lookup
    out.append("// Component indices of the %s context, in catalogue order.\nstruct %s {\n" % (ctx, L))
    for c in comps:
        out.append("    static constexpr int %s = %d;\n" % (c.name, c.index))
    out.append("    static constexpr int TotalComponents = %d;\n" % len(comps))
    out.append("    static const char* const componentNames[%d];\n" % max(1, len(comps)))
    out.append("    static const std::type_info* const componentTypes[%d];\n};\n\n" % max(1, len(comps)))
    # Entity
    bases = ["public ecs::Entity"]
    for sname, iname in (("Destroyed", "IDestroyedEntity"), ("Color", "IColorEntity"), ("Sprite", "ISpriteEntity")):
        if any(c.name == sname and c.shared for c in comps):
            bases.append("public " + iname)
    out.append("// An entity of the %s context with one accessor family per component.\nclass %s final : %s {\npublic:\n"
               % (ctx, E, ", ".join(bases)))
    for c in comps:
        idx = "%s::%s" % (L, c.name)
        ov = " override" if c.shared and c.name in SHARED_IFACES else ""
        if c.is_flag:
            out.append("    static %s %sComponent;\n" % (c.cls, c.camel))
            out.append("    bool is%s() const%s { return HasComponent(%s); }\n" % (c.name, ov, idx))
            out.append("    void is%s(bool value)%s { SetFlag(%s, &%sComponent, value); }\n" % (c.name, ov, idx, c.camel))
            continue
        p = params(c.fields)
        out.append("    %s& %s() const%s { return *static_cast<%s*>(GetComponent(%s)); }\n" % (c.cls, c.camel, ov, c.cls, idx))
        out.append("    bool has%s() const%s { return HasComponent(%s); }\n" % (c.name, ov, idx))
        out.append("    void Add%s(%s)%s {\n        auto* c = CreateComponent<%s>(%s);\n        %s\n        AddComponent(%s, c);\n    }\n"
                   % (c.name, p, ov, c.cls, idx, assign(c.fields), idx))
        # Plain values may be written into the live instance; text, lists and callbacks (a callback may be
        # running the replacement) always go into a fresh one.
        make = "ReplacementFor" if all(is_cheap(t) for _, t in c.fields) else "CreateComponent"
        out.append("    void Replace%s(%s)%s {\n        auto* c = %s<%s>(%s);\n        %s\n        ReplaceComponent(%s, c);\n    }\n"
                   % (c.name, p, ov, make, c.cls, idx, assign(c.fields), idx))
        out.append("    void Remove%s()%s { RemoveComponent(%s); }\n" % (c.name, ov, idx))
        if c.listener_kind:
            iface = "I" + c.name
            out.append("    void Add%s(%s* value) { AddListener<%s>(%s, value); }\n" % (c.name, iface, c.cls, idx))
            out.append("    void Remove%s(%s* value, bool removeComponentWhenEmpty = true) {\n"
                       "        RemoveListener<%s>(%s, value, removeComponentWhenEmpty);\n    }\n" % (c.name, iface, c.cls, idx))
    out.append("};\n\n")
    # Matcher
    out.append("// Cached all-of matchers, one per component, and matcher builders that carry the names.\nclass %s {\npublic:\n" % M)
    for c in comps:
        out.append("    static const ecs::Matcher& %s();\n" % c.name)
    # The index forms are inline: systems build them in the call that looks their group up.
    for kind in ("AllOf", "AnyOf"):
        out.append("    static ecs::Matcher %s(std::initializer_list<int> indices) {\n"
                   "        auto matcher = ecs::Matcher::%s(indices);\n"
                   "        matcher.componentNames(%s::componentNames);\n        return matcher;\n    }\n"
                   "    static ecs::Matcher %s(std::initializer_list<ecs::Matcher> matchers);\n" % (kind, kind, L, kind))
    out.append("};\n\n")
    # Context
    out.append("class %s final : public ecs::TypedContext<%s> {\npublic:\n    %s();\n" % (C, E, C))
    out.append("    // Room for `entities` alive at once, and instances of every component made ahead: as many as the\n"
               "    // catalogue's room for a board of `cells` cells where it gives one (never more than the entities),\n"
               "    // one per entity otherwise, two of a unique one (the live one and its replacement). True when\n"
               "    // anything had to grow.\n"
               "    bool ReserveForEntities(std::size_t entities, std::size_t cells = 0);\n")
    priv = []
    for c in comps:
        if not c.is_unique:
            continue
        idx = "%s::%s" % (L, c.name)
        grp = "_%sGroup" % c.camel
        priv.append("    ecs::Group* %s = nullptr;\n" % grp)
        out.append("    %s* %sEntity() {\n        if (!%s) %s = &GetGroup(%s::%s());\n"
                   "        return static_cast<%s*>(%s->GetSingleEntity());\n    }\n" % (E, c.camel, grp, grp, M, c.name, E, grp))
        if c.is_flag:
            out.append("    bool is%s() { return %sEntity() != nullptr; }\n" % (c.name, c.camel))
            out.append("    void is%s(bool value) {\n        auto* entity = %sEntity();\n        if (value == (entity != nullptr)) return;\n"
                       "        if (value) {\n            CreateEntity()->is%s(true);\n        } else {\n            entity->Destroy();\n        }\n    }\n"
                       % (c.name, c.camel, c.name))
            continue
        p = params(c.fields)
        args = ", ".join(("new" + f) if is_cheap(t) or param_type(t) != t else "std::move(new%s)" % f
                         for f, t in c.fields)
        out.append("    %s& %s() { return Carrier%s()->%s(); }\n" % (c.cls, c.camel, c.name, c.camel))
        out.append("    bool has%s() { return %sEntity() != nullptr; }\n" % (c.name, c.camel))
        out.append("    %s* Set%s(%s) {\n        if (has%s()) {\n            throw ecs::EcsException(\n"
                   "                \"Could not set %s!\\n\" + ToString() + \" already has an entity with %s!\",\n"
                   "                \"You should check if the context already has a %sEntity before setting it or use context.Replace%s().\");\n"
                   "        }\n        auto* entity = CreateEntity();\n        entity->Add%s(%s);\n        return entity;\n    }\n"
                   % (E, c.name, p, c.name, c.name, c.cls, c.camel, c.name, c.name, args))
        out.append("    void Replace%s(%s) {\n        auto* entity = %sEntity();\n        if (!entity) {\n            Set%s(%s);\n"
                   "        } else {\n            entity->Replace%s(%s);\n        }\n    }\n" % (c.name, p, c.camel, c.name, args, c.name, args))
        out.append("    void Remove%s() { Carrier%s()->Destroy(); }\n" % (c.name, c.name))
        priv.append("    %s* Carrier%s() {\n        auto* entity = %sEntity();\n"
                    "        if (!entity) throw ecs::EcsException(\"%s has no entity with %s!\", \"Check has%s() first.\");\n"
                    "        return entity;\n    }\n" % (E, c.name, c.camel, ctx, c.cls, c.name))
    out.append("\nprivate:\n" + "".join(priv) + "};\n")
    return "".join(out)


def gen_context_source(ctx, comps):
    E, L, M, C = ctx + "Entity", ctx + "ComponentsLookup", ctx + "Matcher", ctx + "Context"
    out = ["// Generated from ecs/components.catalog by tools/ecsgen.py. Do not edit.\n#include \"ecs/%sContext.hpp\"\n\n#include <algorithm>\n#include <typeinfo>\n\n" % ctx]
    names = ", ".join('"%s"' % c.name for c in comps) or "\"\""
    types = ", ".join("&typeid(::%s)" % c.cls for c in comps) or "nullptr"
    out.append("const char* const %s::componentNames[%d] = {%s};\n" % (L, max(1, len(comps)), names))
    out.append("const std::type_info* const %s::componentTypes[%d] = {%s};\n\n" % (L, max(1, len(comps)), types))
    for c in comps:
        if c.is_flag:
            out.append("%s %s::%sComponent{true};\n" % (c.cls, E, c.camel))
    out.append("\n")
    for c in comps:
        out.append("const ecs::Matcher& %s::%s() {\n    static const ecs::Matcher matcher = AllOf({%s::%s});\n    return matcher;\n}\n"
                   % (M, c.name, L, c.name))
    for kind in ("AllOf", "AnyOf"):
        for arg in ("std::initializer_list<ecs::Matcher> matchers",):
            var = arg.split()[-1]
            out.append("ecs::Matcher %s::%s(%s) {\n    auto matcher = ecs::Matcher::%s(%s);\n"
                       "    matcher.componentNames(%s::componentNames);\n    return matcher;\n}\n" % (M, kind, arg, kind, var, L))
    out.append("\nstatic ecs::ContextInfo Make%sInfo() {\n    ecs::ContextInfo info;\n    info.name = \"%s\";\n"
               "    for (int i = 0; i < %s::TotalComponents; ++i) {\n        info.componentNames.emplace_back(%s::componentNames[i]);\n"
               "        info.componentTypes.push_back(%s::componentTypes[i]);\n    }\n    return info;\n}\n\n" % (ctx, ctx, L, L, L))
    out.append("%s::%s() : ecs::TypedContext<%s>(%s::TotalComponents, 0, Make%sInfo()) {}\n" % (C, C, E, L, ctx))
    rooms = any(c.room for c in comps)
    # The components first: what they make bounds the groups' room.
    out.append("\nbool %s::ReserveForEntities(std::size_t entities, std::size_t%s) {\n    bool grew = false;\n"
               % (C, " cells" if rooms else ""))
    if rooms:
        out.append("    const auto room = [entities, cells](std::size_t perCell, std::size_t besides) {\n"
                   "        return std::min(entities, perCell * cells + besides);\n    };\n")
    for c in comps:
        if c.is_flag:
            continue
        def room_of(t):
            if t == "std::string":
                return "ecs::kReservedText"
            return "ecs::kReservedListeners" if c.listener_kind else "ecs::kReservedList"
        room = "".join(" c.%s.reserve(%s);" % (f, room_of(t))
                       for f, t in c.fields if t == "std::string" or t.startswith("std::vector<"))
        count = "2" if c.is_unique else "room(%d, %d)" % c.room if c.room else "entities"
        out.append("    grew |= ReserveComponents<%s>(%s::%s, %s, [](%s&%s) {%s });\n"
                   % (c.cls, L, c.name, count, c.cls, " c" if room else "", room))
    out.append("    grew |= Reserve(entities);\n    return grew;\n}\n")
    return "".join(out)


def gen_events(ctx, comps):
    E, L, M, C = ctx + "Entity", ctx + "ComponentsLookup", ctx + "Matcher", ctx + "Context"
    hdr = [HEADER, '\n#include "ecs/%sContext.hpp"\n#include "ecs/framework/EventSystem.hpp"\n'
           '#include "ecs/framework/Systems.hpp"\n\nclass Contexts;\n\n' % ctx]
    src = ["// Generated from ecs/components.catalog by tools/ecsgen.py. Do not edit.\n#include \"ecs/%sEventSystems.hpp\"\n\n#include \"ecs/Contexts.hpp\"\n\n" % ctx]
    var = lower_first(ctx) if ctx not in ("UI", "IAP") else {"UI": "uI", "IAP": "iAP"}[ctx]
    systems = []
    for c in comps:
        for ev in c.events:
            lc, iface, cb, sysname = event_names(c, ev)
            lcomp = next((x for x in comps if x.name == lc), None)
            if lcomp is None:
                raise CatalogError("%s: event %s needs the listener component %s in context %s" % (c.line, ev, lc, ctx))
            systems.append(sysname)
            event = "Removed" if ev.endswith("removed") else "Added"
            reads = ev in ("self", "any") and not c.is_flag
            fields = "".join(", &%s::%s" % (c.cls, f) for f, _ in c.fields) if reads else ""
            listeners = "&%s::value, %s::%s" % (lcomp.cls, L, lc)
            if ev.startswith("self"):
                base = "ecs::SelfEventSystem<%s, ecs::GroupEvent::%s, &%s::%s, %s::%s, %s, &%s::%s%s>" % (
                    E, event, M, c.name, L, c.name, listeners, iface, cb, fields)
            else:
                base = "ecs::AnyEventSystem<%s, ecs::GroupEvent::%s, &%s::%s, %s::%s, &%s::%s, %s, &%s::%s%s>" % (
                    E, event, M, c.name, L, c.name, M, lc, listeners, iface, cb, fields)
            hdr.append("// Dispatches the %s event of %s to %s.\nclass %s final : public %s {\npublic:\n"
                       "    explicit %s(Contexts& contexts);\n};\n\n" % (ev, c.name, iface, sysname, base, sysname))
            src.append("%s::%s(Contexts& contexts) : %s(contexts.%s) {\n}\n" % (
                sysname, sysname, "SelfEventSystem" if ev.startswith("self") else "AnyEventSystem", var))
    if systems:
        hdr.append("// Every event system of the %s context, in catalogue order.\nclass %sEventSystems final : public ecs::Feature {\n"
                   "public:\n    explicit %sEventSystems(Contexts& contexts);\n};\n\n" % (ctx, ctx, ctx))
    cleanup = [c for c in comps if "cleanup" in c.kinds]
    for c in cleanup:
        hdr.append("// Destroys every %s entity flagged %s; runs in the cleanup pass.\nclass DestroyDestroyed%sSystem final : public ecs::ICleanupSystem {\n"
                   "public:\n    explicit DestroyDestroyed%sSystem(Contexts& contexts);\n    void Cleanup() override;\n\nprivate:\n"
                   "    ecs::Group& _group;\n    std::vector<%s*> _buffer;\n    ecs::ReserveHook _room;\n};\n\n" % (ctx, c.name, ctx, ctx, E))
        hdr.append("class %sCleanupSystems final : public ecs::Feature {\npublic:\n    explicit %sCleanupSystems(Contexts& contexts);\n};\n\n" % (ctx, ctx))
    if systems:
        src.append("\n%sEventSystems::%sEventSystems(Contexts& contexts) {\n" % (ctx, ctx))
        for s_ in systems:
            src.append("    Add<%s>(contexts);\n" % s_)
        src.append("}\n")
    for c in cleanup:
        src.append("\nDestroyDestroyed%sSystem::DestroyDestroyed%sSystem(Contexts& contexts)\n    : _group(contexts.%s.GetGroup(%s::%s())),\n"
                   "      _room(contexts.%s, [this](std::size_t entities) { _buffer.reserve(entities); }) {}\n\n"
                   "void DestroyDestroyed%sSystem::Cleanup() {\n    for (auto* entity : _group.GetEntities(_buffer)) entity->Destroy();\n}\n\n"
                   "%sCleanupSystems::%sCleanupSystems(Contexts& contexts) { Add<DestroyDestroyed%sSystem>(contexts); }\n"
                   % (ctx, ctx, var, M, c.name, var, ctx, ctx, ctx, ctx))
    return "".join(hdr), "".join(src), bool(systems or cleanup)


def gen_contexts(contexts, order, indices):
    var = lambda ctx: {"UI": "uI", "IAP": "iAP"}.get(ctx, lower_first(ctx))
    h = [HEADER, "\n#include <array>\n#include <memory>\n\n"]
    h += ['#include "ecs/%sContext.hpp"\n' % ctx for ctx in order]
    h.append('#include "ecs/framework/EntityIndex.hpp"\n\n'
             "// Orders grid cells so they can key a primary index.\nstruct Int2Less {\n"
             "    bool operator()(const ::Int2& a, const ::Int2& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }\n};\n\n")
    h.append("// The ten contexts of the game, created once and shared.\nclass Contexts {\npublic:\n"
             "    // Created on first read and kept for the rest of the run.\n    static Contexts& sharedInstance();\n"
             "    // Replaces the shared instance (tests start each case from a fresh world).\n"
             "    static void sharedInstance(std::unique_ptr<Contexts> instance);\n\n    Contexts();\n    Contexts(const Contexts&) = delete;\n"
             "    Contexts& operator=(const Contexts&) = delete;\n\n")
    for ctx in order:
        h.append("    %sContext %s;\n" % (ctx, var(ctx)))
    h.append("\n    std::array<ecs::Context*, %d> allContexts();\n    void Reset();\n\n" % len(order))
    for ix in indices:
        h.append("    static constexpr const char* %s = \"%s\";\n" % (ix.name, ix.name))
    h.append("\n")
    keymap = {"collider": ("engine::BoxCollider*", "std::less<engine::BoxCollider*>"), "Int2": ("::Int2", "Int2Less")}
    for ix in indices:
        kt, less = keymap.get(ix.key_type, ("::" + ix.key_type, "std::less<::%s>" % ix.key_type))
        h.append("    using %sIndex = ecs::PrimaryEntityIndex<%sEntity, %s, %s>;\n" % (ix.name, ix.context, kt, less))
        h.append("    %sEntity* GetEntityWith%s(%s key) const { return _%sIndex->GetEntity(key); }\n" % (ix.context, ix.name, kt, lower_first(ix.name)))
    h.append("\nprivate:\n    // Post-construction steps: the entity indices.\n")
    for ix in indices:
        h.append("    void %s();\n" % ix.builder)
    for ix in indices:
        h.append("    %sIndex* _%sIndex = nullptr;\n" % (ix.name, lower_first(ix.name)))
    h.append("};\n")
    s = ["// Generated from ecs/components.catalog by tools/ecsgen.py. Do not edit.\n#include \"ecs/Contexts.hpp\"\n\n"
         "static std::unique_ptr<Contexts>& SharedSlot() {\n    static std::unique_ptr<Contexts> instance;\n    return instance;\n}\n\n"
         "Contexts& Contexts::sharedInstance() {\n    auto& slot = SharedSlot();\n    if (!slot) slot = std::make_unique<Contexts>();\n    return *slot;\n}\n\n"
         "void Contexts::sharedInstance(std::unique_ptr<Contexts> instance) { SharedSlot() = std::move(instance); }\n\n"
         "Contexts::Contexts() {\n"]
    for ix in indices:
        s.append("    %s();\n" % ix.builder)
    s.append("}\n\nstd::array<ecs::Context*, %d> Contexts::allContexts() {\n    return {%s};\n}\n\n"
             % (len(order), ", ".join("&" + var(c) for c in order)))
    s.append("void Contexts::Reset() {\n    for (auto* context : allContexts()) context->Reset();\n}\n\n")
    for ix in indices:
        ctx = ix.context
        M, L = ctx + "Matcher", ctx + "ComponentsLookup"
        comp = next(c for c in contexts[ctx] if c.name == ix.key_comp)
        kt = keymap.get(ix.key_type, ("::" + ix.key_type,))[0]
        allm = ", ".join("%s::%s" % (L, n) for n in ix.all_of)
        none = (".NoneOf({%s})" % ", ".join("%s::%s" % (L, n) for n in ix.none_of)) if ix.none_of else ""
        cond = "c" + (" && c->%s != nullptr" % ix.key_field if ix.nonempty else "")
        s.append("void Contexts::%s() {\n    auto index = std::make_unique<%sIndex>(\n        %s, %s.GetGroup(%s::AllOf({%s})%s),\n"
                 "        [](%sEntity* entity, int changed, ecs::IComponent* component) -> %s {\n"
                 "            // The component that caused the change knows the key the entity had.\n"
                 "            if (auto* c = changed == %s::%s ? static_cast<%s*>(component) : nullptr; %s)\n"
                 "                return c->%s;\n"
                 "            return entity->%s().%s;\n        });\n"
                 "    _%sIndex = index.get();\n    %s.AddEntityIndex(std::move(index));\n}\n\n"
                 % (ix.builder, ix.name, ix.name, var(ctx), M, allm, none, ctx, kt, L, comp.name, comp.cls, cond,
                    ix.key_field, comp.camel, ix.key_field, lower_first(ix.name), var(ctx)))
    return "".join(h), "".join(s)


def formatted(files, clang_format):
    """The texts formatted by the repository's .clang-format, found from where the file would be in ecs/."""
    def run(item):
        name, text = item
        result = subprocess.run([clang_format, "--assume-filename=" + os.path.join(REPO, "ecs", name)],
                                input=text, capture_output=True, text=True)
        if result.returncode != 0:
            raise CatalogError("clang-format failed on %s: %s" % (name, result.stderr.strip()))
        return name, result.stdout
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        return dict(pool.map(run, files.items()))


def write(path, text, written):
    written.append(path)
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    with open(path, "w") as f:
        f.write(text)


def generated_names(order):
    # Headers too: the build must know they are outputs, or it judges their includers up to date from the
    # headers' old times before this script rewrites them, and links objects of two catalogue versions.
    names = ["Forward.hpp", "Components.hpp", "SharedEntities.hpp", "Contexts.hpp", "Contexts.cpp"]
    for ctx in order:
        names += [ctx + "Context.hpp", ctx + "Context.cpp", ctx + "EventSystems.hpp", ctx + "EventSystems.cpp"]
    return names


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--list":
        try:
            _, order, _ = parse(sys.argv[2])
        except CatalogError as e:
            sys.exit("ecsgen: " + str(e))
        print(";".join("ecs/" + n for n in generated_names(order)), end="")
        return
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    catalog, outdir = sys.argv[1], sys.argv[2]
    clang_format = sys.argv[3] if len(sys.argv) == 4 else None
    try:
        contexts, order, indices = parse(catalog)
        files = {}
        files["Forward.hpp"], files["Components.hpp"] = gen_components(contexts, order)
        files["SharedEntities.hpp"] = (HEADER + '\n#include "ecs/Components.hpp"\n\n'
                                       + "\n".join(SHARED_IFACES[n] for n in ("Destroyed", "Color", "Sprite")))
        for ctx in order:
            files[ctx + "Context.hpp"] = gen_context_header(ctx, contexts[ctx])
            files[ctx + "Context.cpp"] = gen_context_source(ctx, contexts[ctx])
            files[ctx + "EventSystems.hpp"], files[ctx + "EventSystems.cpp"], _ = gen_events(ctx, contexts[ctx])
        files["Contexts.hpp"], files["Contexts.cpp"] = gen_contexts(contexts, order, indices)
        if clang_format:
            files = formatted(files, clang_format)
        assert sorted(files) == sorted(generated_names(order)), "--list names other files than are written"
        outdir = os.path.join(outdir, "ecs")
        os.makedirs(outdir, exist_ok=True)
        written = []
        for name, text in files.items():
            write(os.path.join(outdir, name), text, written)
    except CatalogError as e:
        sys.exit("ecsgen: " + str(e))


if __name__ == "__main__":
    main()

/*
 * Runs the screen UI of an engine: it finds what lies under the pointer, turns a press and release
 * into a click, looks controls up by name and gathers what to draw. All of these go through one
 * walk over the canvases in draw order, so hit testing and drawing agree on what is on top. The
 * system hooks itself into the engine's update on construction and unhooks on destruction. The
 * static facade forwards to the system built last and answers false or empty when there is none.
 */
#include "engine/Ui.hpp"

#include <algorithm>
#include <utility>

#include "engine/Canvas.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Particles.hpp"
#include "engine/RectTransform.hpp"
#include "engine/Scene.hpp"
#include "engine/Selectable.hpp"
#include "engine/Text.hpp"

namespace engine {

namespace {

UiSystem* g_current = nullptr;

// Depth first, parents before children, siblings in order: the draw order, bottom to top.
template <class Visit>
void WalkObject(GameObject* object, Visit& visit) {
    // Returning here skips the whole subtree, so an object under an inactive parent is never
    // visited.
    if (!object->ActiveInHierarchy() || object->IsDestroyed()) return;
    visit(object);
    const auto& children = object->GetTransform()->Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        WalkObject(children[i]->GetGameObject(), visit);
}

// Climbs from the hit object to the root and takes the first Selectable, starting with the object
// itself, so a click on a button's label counts for the button.
Selectable* NearestControl(GameObject* object) {
    for (Transform* t = object->GetTransform(); t; t = t->Parent())
        if (auto* s = t->GetGameObject()->GetComponent<Selectable>()) return s;
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    // The callback captures this, so the system must stay at its address until the destructor
    // removes it.
    _callback = _engine.AddUpdate([this] { Update(); });
    _engine.SetCanvas(this);
    g_current = this;
}

UiSystem::~UiSystem() {
    // Outliving the engine is allowed: there is then no callback left to remove.
    if (Engine::HasCurrent() && &Engine::Current() == &_engine) {
        _engine.RemoveCallback(_callback);
        if (_engine.Canvas() == this) _engine.SetCanvas(nullptr);
    }
    // A system built later may have taken over this pointer; it is cleared only if it still refers
    // to this one.
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::Current() {
    return g_current;
}

// Only root objects are checked for a Canvas. Sorting orders 0, 5, 0 come out as 0, 0, 5, with the
// two zeros still in root order.
void UiSystem::CollectCanvases() {
    _canvases.clear();
    for (Transform* root : _engine.GetScene().Roots())
        if (auto* canvas = root->GetGameObject()->GetComponent<Canvas>()) _canvases.push_back(canvas);
    // A handful of canvases: an insertion sort keeps root order among equals, as a stable sort would,
    // without the buffer std::stable_sort allocates on every hit test.
    for (std::size_t i = 1; i < _canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && _canvases[j]->SortingOrder() < _canvases[j - 1]->SortingOrder(); --j)
            std::swap(_canvases[j], _canvases[j - 1]);
}

// Each walk rebuilds the shared canvas list, so a visitor must not start another walk: that would
// clear the list being iterated.
template <class Visit>
void UiSystem::Walk(Visit&& visit) {
    CollectCanvases();
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        canvas->Refresh();
        WalkObject(canvas->GetGameObject(), visit);
    }
}

// Later visits are drawn on top, so each hit replaces the one before and the last one wins.
Graphic* UiSystem::Raycast(Float2 point) {
    Graphic* top = nullptr;
    Walk([&](GameObject* object) {
        for (const auto& c : object->Components()) {
            auto* g = ComponentAs<Graphic>(c.get());
            if (g && g->RaycastTarget() && g->IsActiveAndEnabled() && g->HitTest(point)) top = g;
        }
    });
    return top;
}

Selectable* UiSystem::ControlAt(Float2 point) {
    Graphic* hit = Raycast(point);
    return hit ? NearestControl(hit->GetGameObject()) : nullptr;
}

bool UiSystem::IsPointerOverUi() {
    const Float2 pointer = _engine.GetInput().Pointer();
    const long frame = _engine.GetClock().frameCount;
    // One raycast serves repeated queries with the same frame and pointer; UI changed after the
    // first query is not noticed until either differs.
    if (frame != _hoverFrame || pointer != _hoverPoint) {
        _hoverFrame = frame;
        _hoverPoint = pointer;
        _hoverResult = Raycast(pointer) != nullptr;
    }
    return _hoverResult;
}

void UiSystem::Update() {
    const InputState& input = _engine.GetInput();
    // Press is handled before release, so both arriving in one frame still click.
    if (input.ButtonDown(0)) _pressed = ControlAt(input.Pointer());
    if (input.ButtonUp(0)) {
        Selectable* pressed = _pressed;
        // Cleared before Click, so the handler runs with no press pending. The click needs the
        // release to land on the same control as the press.
        _pressed = nullptr;
        if (pressed && ControlAt(input.Pointer()) == pressed) pressed->Click();
    }
}

// Drops a pending press on this control, so a later release cannot click it.
void UiSystem::Forget(const Selectable* control) {
    if (_pressed == control) _pressed = nullptr;
}

std::optional<Float2> UiSystem::FindControl(std::string_view name) {
    const RectTransform* rect = FindControlRect(name);
    return rect ? std::optional(rect->ScreenCenter()) : std::nullopt;
}

std::optional<std::array<Float2, 4>> UiSystem::FindControlCorners(std::string_view name) {
    const RectTransform* rect = FindControlRect(name);
    return rect ? std::optional(rect->GetWorldCorners()) : std::nullopt;
}

// The first enabled Selectable with the name beats a plain object, even one met earlier; a plain
// object needs a RectTransform to count. The result is null if the chosen control has no
// RectTransform.
const RectTransform* UiSystem::FindControlRect(std::string_view name) {
    GameObject* control = nullptr;
    GameObject* plain = nullptr;
    Walk([&](GameObject* object) {
        if (control || object->Name() != name) return;
        auto* s = object->GetComponent<Selectable>();
        if (s && s->IsActiveAndEnabled())
            control = object;
        else if (!plain && object->GetComponent<RectTransform>())
            plain = object;
    });
    GameObject* found = control ? control : plain;
    return found ? found->GetComponent<RectTransform>() : nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    list.Clear();
    Walk([&](GameObject* object) {
        for (const auto& c : object->Components()) {
            if (!c->IsEnabled()) continue;
            if (auto* g = ComponentAs<const Graphic>(c.get())) {
                // Items share one vertex array and keep their range: with 12 vertices present and
                // 6 appended, the item stores 12 and 6.
                const auto first = std::uint32_t(list.vertices.size());
                g->AppendGeometry(list.vertices);
                list.items.push_back({g, nullptr, first, std::uint32_t(list.vertices.size()) - first});
            } else if (auto* t = ComponentAs<const Text>(c.get())) {
                const auto* rect = object->GetComponent<RectTransform>();
                if (!rect) continue;
                const auto first = std::uint32_t(list.lines.size());
                LayoutText(*t, *rect, *_measurer, list.lines);
                list.items.push_back({nullptr, t, first, std::uint32_t(list.lines.size()) - first});
            } else if (auto* p = ComponentAs<const ParticleSystem>(c.get())) {
                const auto* renderer = object->GetComponent<ParticleRenderer>();
                // Particles add no geometry here, just a pointer to the system; a missing
                // ParticleRenderer does not hide them, a disabled one does.
                if (p->ParticleCount() > 0 && object->GetComponent<RectTransform>() &&
                    (!renderer || renderer->IsEnabled()))
                    list.items.push_back({nullptr, nullptr, 0, 0, p});
            }
        }
    });
}

bool Ui::IsPointerOverUi() {
    return g_current && g_current->IsPointerOverUi();
}

std::optional<Float2> Ui::FindControl(std::string_view name) {
    return g_current ? g_current->FindControl(name) : std::nullopt;
}

std::optional<std::array<Float2, 4>> Ui::FindControlCorners(std::string_view name) {
    return g_current ? g_current->FindControlCorners(name) : std::nullopt;
}

}  // namespace engine

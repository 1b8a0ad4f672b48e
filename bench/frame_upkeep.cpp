// Cost of per-frame upkeep that finds nothing to do in most frames: the interface's check
// that its layout still holds, and the animators' IK pass in a scene without IK receivers.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/animation/Animator.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace deadeye {
namespace {

// A canvas of panels with a few elements each, laid out once and left alone: the rate is
// per layout check of the whole tree.
void BM_UnchangedCanvasLayout(benchmark::State& state) {
    World world;
    Screen::SetResolution(1920, 1080, false);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (int panel = 0; panel < state.range(0) / 5; ++panel) {
        GameObject* frame = GameObject::Create("panel " + std::to_string(panel), canvas->transform());
        frame->AddComponent<RectTransform>()->set_sizeDelta({400, 200});
        for (int element = 0; element < 4; ++element)
            GameObject::Create("element", frame->transform())->AddComponent<RectTransform>()->set_sizeDelta({40, 40});
    }
    canvas->UpdateLayout();
    for (auto _ : state) canvas->UpdateLayout();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnchangedCanvasLayout)->Arg(50)->Unit(benchmark::kNanosecond);

// One frame of 100 animated characters, no IK receiver anywhere: the rate is per frame.
void BM_FrameOfAnimatorsWithoutIK(benchmark::State& state) {
    World world;
    Time::fixedDeltaTime = 1e9f;
    for (int i = 0; i < 100; ++i) {
        GameObject* character = GameObject::Create("character");
        for (int part = 0; part < 6; ++part) GameObject::Create("part", character->transform());
        character->AddComponent<Animator>();
    }
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOfAnimatorsWithoutIK)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace deadeye

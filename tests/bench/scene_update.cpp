// One frame of a scene of 10,000 nodes that all run actions: the action step, the scheduler
// and the visit that computes every world transform (no renderer, so no GL time is counted).
// Reported as time per node.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessDriver.h"

namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 100;

void BM_SceneFrame(benchmark::State& state) {
    testing_support::HeadlessDriver driver;
    auto* scene = engine::Scene::create();
    for (int g = 0; g < kGroups; ++g) {
        engine::Node* group = engine::Node::create();
        group->setPosition(static_cast<float>(g * 12), 300);
        group->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.f, 360)));
        scene->addChild(group);
        for (int i = 1; i < kPerGroup; ++i) {
            engine::Node* n = engine::Node::create();
            n->setContentSize({20, 20});
            n->setPosition(static_cast<float>(i), static_cast<float>(i % 7));
            n->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(0.5f, {10, 5}), engine::ScaleTo::create(0.25f, 1.5f),
                 engine::MoveBy::create(0.5f, {-10, -5}), engine::ScaleTo::create(0.25f, 1.f)})));
            group->addChild(n, i % 3 - 1);
        }
    }
    driver.run(scene);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(testing_support::HeadlessDriver::kFrame);
    const double nodes = kGroups * kPerGroup;
    state.counters["nodes"] = nodes;
    state.counters["per_node"] =
        benchmark::Counter(nodes * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

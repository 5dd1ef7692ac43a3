#include "platform/state_container.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tinterra {
namespace {

using testing::waitUntil;

const Provider<int> baseProvider("baseProvider", [](Ref&) { return 1; });
const Provider<int> doubledProvider("doubledProvider", [](Ref& ref) { return ref.watch(baseProvider) * 2; });

TEST(StateContainer, ComputesOnFirstRead) {
    StateContainer container;
    EXPECT_EQ(container.read(doubledProvider), 2);
}

}  // namespace
}  // namespace tinterra

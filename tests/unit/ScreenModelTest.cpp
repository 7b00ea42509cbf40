// Buttons, gauges, lists and random numbers as the screens use them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BootFixture.h"
#include "TestComponents.h"
#include "platform/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

namespace busrun::testing {
namespace {

// Checks the rules that the controls and the random source keep by themselves: a button runs its
// bindings in order and only while it can be pressed, values stay in range, and a seed fixes the
// sequence of numbers. The button needs a loaded scene because an inactive parent also blocks it;
// the other objects are used on their own.
TEST(ScreenModel, AButtonRunsItsBindingsOnlyWhenItCanBePressed) {
    Journal journal;
    Runtime runtime;
    Button* button = nullptr;
    Object* panel = nullptr;
    testkit::loadScene(runtime, "Screens", [&](Scene& s) {
        panel = &s.create("Panel");
        Object& b = panel->createChild("Button");
        button = &b.add<Button>();
        auto& target = b.add<Recorder>(&journal, "t");
        button->bind(target, "Ping");
        button->bind([&] { journal.push_back("lambda"); });
    });
    // Drops anything the recorder wrote while the scene was loading.
    journal.clear();

    EXPECT_TRUE(button->press());
    EXPECT_EQ(journal, (Journal{"t:ping", "lambda"}));
    journal.clear();
    button->interactable = false;
    EXPECT_FALSE(button->press());
    button->interactable = true;
    panel->setActive(false);
    EXPECT_FALSE(button->press()) << "a hidden screen's button cannot be pressed";
    // Deactivating the panel makes the recorder write this entry. With it removed, an empty
    // journal proves that neither refused press ran a binding.
    journal.erase(std::remove(journal.begin(), journal.end(), "t:disable"), journal.end());
    EXPECT_TRUE(journal.empty());
    EXPECT_THROW(button->bind(*button, "NoSuchOperation"), std::logic_error);
}

TEST(ScreenModel, GaugesListsAndScrollBarsKeepTheirValuesInRange) {
    Image gauge;
    gauge.setFillAmount(1.7f);
    EXPECT_EQ(gauge.fillAmount(), 1.0f);
    gauge.setFillAmount(-0.2f);
    EXPECT_EQ(gauge.fillAmount(), 0.0f);

    Dropdown list;
    list.options = {"Low", "Medium", "High"};
    std::vector<int> changes;
    list.onValueChanged = [&](int v) { changes.push_back(v); };
    list.setValue(2);
    list.setValue(2);   // no change, no call
    list.setValue(3);   // out of range, ignored
    list.setValue(-1);
    // Of the four calls only the first changed the value, so the handler ran once.
    EXPECT_EQ(list.value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));

    Scrollbar bar;
    bar.setValue(4);
    EXPECT_EQ(bar.value(), 1.0f);
}

TEST(ScreenModel, RandomNumbersRepeatForASeedAndStayInTheirRange) {
    Random a(42), b(42), c(7);
    std::vector<int> fromA, fromB, fromC;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        fromA.push_back(a.range(3, 31));
        fromB.push_back(b.range(3, 31));
        fromC.push_back(c.range(3, 31));
        seen.insert(fromA.back());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    EXPECT_EQ(*seen.begin(), 3);
    EXPECT_EQ(*seen.rbegin(), 30) << "the upper bound is not included";
    // From 3 to 30 there are 28 numbers, and 2000 draws are plenty to meet each of them.
    EXPECT_EQ(seen.size(), 28u);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
    const float v = a.value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
}

}  // namespace
}  // namespace busrun::testing

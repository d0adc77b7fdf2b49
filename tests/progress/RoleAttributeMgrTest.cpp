// What the map editor offers per role kind and what a newly placed role starts with.
#include <gtest/gtest.h>

#include <set>

#include "progress/RoleAttributeMgr.h"

namespace bg {
namespace {

// The expected label, range and step of one slider in the editor.
struct Slider {
    const char* label;
    float min, max, step;
};

// The sliders are shared by address between table rows, so changing one changes the expectation
// for each kind that uses it. Kinds with another range have a slider of their own: the two speed
// sliders differ only in their limits, 1 to 4 and 4 to 7.
const Slider kSpeed14{"speed", 1, 4, 1};
const Slider kSpeed47{"speed", 4, 7, 1};
const Slider kVision{"vision", 0, 10, 1};
const Slider kLen16{"bomb length", 1, 6, 1};
const Slider kLen125{"bomb length", 1, 25, 1};
const Slider kThrow18{"throw distance", 1, 8, 1};
const Slider kThrow1530{"throw distance", 15, 30, 1};
// Three sliders carry the label "Delay" but differ in range and step, so the label alone does not
// tell them apart. This one moves in whole steps from 0 to 5.
const Slider kBombDelay{"Delay", 0, 5, 1};
// Starts at 0.1, so unlike the other two delays it cannot be set to zero.
const Slider kRebound{"Delay", 0.1f, 1.5f, 0.1f};
const Slider kExtend{"Delay", 0, 1, 0.1f};
const Slider kDirection{"direction", 1, 4, 1};
const Slider kSearchMaker{"search distance", 3, 15, 1};
const Slider kInterval110{"explode interval", 1, 10, 1};
const Slider kInterval160{"explode interval", 1, 60, 1};
const Slider kProbability{"probability of item", 5, 25, 1};
const Slider kRotate{"rotate time", 2, 10, 1};

// NoRecord kinds have neither sliders nor default data, Fixed kinds have default data but no
// sliders, and Configurable kinds have both.
enum class Kind { NoRecord, Fixed, Configurable };

// One kind's expectations. Slot i of the sliders belongs to slot i of the defaults, which become
// data1, data2 and data3. A null slider means that the kind has no such attribute, and its default
// is then 0.
struct Case {
    ROLE_TYPE type;
    Kind kind;
    const Slider* sliders[3];
    float defaults[3];
};

using R = ROLE_TYPE;
// Short names to keep the table rows on one line.
constexpr Kind F = Kind::Fixed, C = Kind::Configurable;

// Needs a row for each ROLE_TYPE value; the last loop of the test reports one that is left out. An
// empty pair of braces gives three null sliders or three zeros. For example, Bomber_Normal3 has
// speed 1 to 4 starting at 3, vision 0 to 10 starting at 0 and bomb length 1 to 6 starting at 3.
const Case kCases[] = {
    {R::NONE, Kind::NoRecord, {}, {}},
    {R::Editor_Role, Kind::NoRecord, {}, {}},
    {R::Bomb, C, {&kLen125, &kBombDelay, nullptr}, {2, 0, 0}},
    {R::Balloon, F, {}, {}},
    {R::Tiger, F, {}, {}},
    {R::Leopard, C, {&kSpeed47, &kVision, nullptr}, {5, 0, 0}},
    {R::Ghost, C, {&kSpeed14, &kVision, nullptr}, {2, 2, 0}},
    {R::Coin, C, {&kSpeed47, &kVision, nullptr}, {5, 2, 0}},
    {R::Bomber_Normal, F, {}, {}},
    {R::Bomber_Normal2, F, {}, {}},
    {R::Bomber_Normal3, C, {&kSpeed14, &kVision, &kLen16}, {3, 0, 3}},
    {R::Bomber_Explode, F, {}, {}},
    {R::Bomber_Explode2, F, {}, {}},
    {R::Bomber_Explode3, C, {&kSpeed14, &kVision, &kLen16}, {2, 0, 3}},
    {R::Bomber_Target, F, {}, {}},
    {R::Bomber_Target2, C, {&kSpeed14, &kVision, &kThrow18}, {2, 0, 6}},
    {R::Bomber_Target5, C, {&kSpeed14, &kVision, &kThrow1530}, {2, 0, 15}},
    {R::Bomber_Throw1, F, {}, {}},
    {R::Bomber_Throw1B, C, {&kSpeed14, &kVision, &kThrow18}, {2, 0, 4}},
    {R::Bomber_Throw1X, C, {&kSpeed14, &kVision, &kThrow1530}, {2, 0, 15}},
    {R::Bomber_Throw3, F, {}, {}},
    {R::Bomber_Throw3B, C, {&kSpeed14, &kVision, &kThrow18}, {2, 0, 4}},
    {R::Bomber_Throw3X, C, {&kSpeed14, &kVision, &kThrow1530}, {2, 0, 15}},
    {R::Bomber_Sly, C, {&kSpeed14, &kSearchMaker, &kLen16}, {3, 6, 3}},
    {R::Bomber_Sudden, F, {}, {}},
    {R::Bomber_Sudden2, F, {}, {}},
    {R::Invisible_Balloon, F, {}, {}},
    {R::Invisible_Tiger, F, {}, {}},
    {R::Invisible_Leopard, F, {}, {}},
    {R::Invisible_Ghost, F, {}, {}},
    {R::Invisible_Coin, F, {}, {}},
    {R::Invisible_BomberNormal, C, {&kSpeed14, &kVision, nullptr}, {2, 0, 0}},
    {R::Invisible_BomberExplode, C, {&kSpeed14, &kVision, nullptr}, {2, 0, 0}},
    {R::Invisible_BomberTarget, C, {&kSpeed14, &kVision, nullptr}, {2, 0, 0}},
    {R::Invisible_BomberThrow1, C, {&kSpeed14, &kVision, &kThrow18}, {2, 0, 4}},
    {R::Invisible_BomberThrow3, C, {&kSpeed14, &kVision, &kThrow18}, {2, 0, 4}},
    {R::Maker_BomberNormal, C, {&kDirection, nullptr, nullptr}, {1, 0, 0}},
    {R::Maker_BomberExplode, C, {&kDirection, nullptr, nullptr}, {1, 0, 0}},
    {R::Maker_BomberTarget, C, {&kDirection, nullptr, nullptr}, {1, 0, 0}},
    {R::Maker_BomberThrow1, C, {&kDirection, nullptr, nullptr}, {1, 0, 0}},
    {R::Maker_BomberThrow3, C, {&kDirection, nullptr, nullptr}, {1, 0, 0}},
    {R::Maker_BomberSudden, C, {&kDirection, nullptr, nullptr}, {1, 0, 0}},
    {R::Maker_Random, C, {&kDirection, &kProbability, nullptr}, {1, 10, 0}},
    {R::Machine_Explode, C, {&kLen125, &kInterval160, nullptr}, {2, 3, 0}},
    {R::Machine_Ray_Explode, C, {&kLen125, &kDirection, &kInterval110}, {2, 3, 3}},
    {R::Machine_Ray_Explode_R1, C, {&kLen125, &kDirection, &kRotate}, {2, 3, 10}},
    {R::Machine_Ray_Explode_R2, C, {&kLen125, &kDirection, &kRotate}, {2, 3, 10}},
    {R::Machine_Ray_Explode_RR, C, {&kLen125, &kDirection, &kRotate}, {2, 3, 10}},
    {R::Machine_Extend_Fire, C, {&kLen125, &kDirection, &kExtend}, {3, 3, 0}},
    {R::Machine_Turn_Fire, C, {&kLen125, &kDirection, &kExtend}, {3, 3, 0}},
    {R::Machine_Rebound_Fire, C, {&kLen125, &kDirection, &kRebound}, {2, 3, 1}},
};

// Compares one attribute slot with its expectation. The function returns void because the fatal
// check inside it needs that.
void ExpectSlider(const RoleAttributeInfo* info, const Slider* want) {
    // An empty slot must be empty on both sides; a slider that the table does not know is a
    // failure too.
    if (!want) {
        EXPECT_EQ(info, nullptr);
        return;
    }
    // Leaves only this function on failure, so the caller still compares the other slots.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->attributeName, want->label);
    // Limits such as 0.1 have no exact float form, so they are compared with a tolerance of a few
    // units in the last place.
    EXPECT_FLOAT_EQ(info->minValue, want->min);
    EXPECT_FLOAT_EQ(info->maxValue, want->max);
    EXPECT_FLOAT_EQ(info->stepValue, want->step);
}

TEST(RoleAttributeMgr, EveryKindHasItsSlidersAndDefaults) {
    // Collects the kinds that have a row, for the completeness check at the end.
    std::set<ROLE_TYPE> covered;
    for (const Case& c : kCases) {
        // Adds the kind's name to failures within this round, including those raised in
        // ExpectSlider.
        SCOPED_TRACE(EnumName(c.type));
        covered.insert(c.type);
        // True for Fixed kinds only. NoRecord kinds have no sliders either, but must answer false
        // here.
        EXPECT_EQ(RoleAttributeMgr::IsUnconfigurableRole(c.type), c.kind == F);

        const auto config = RoleAttributeMgr::GetRoleAttributeConfig(c.type);
        // Fatal for the whole test: after a mismatch here the remaining rows are not checked.
        ASSERT_EQ(config.has_value(), c.kind == C);
        if (config) {
            // The members are pointers, and null marks an attribute the kind does not have.
            ExpectSlider(config->first, c.sliders[0]);
            ExpectSlider(config->second, c.sliders[1]);
            ExpectSlider(config->third, c.sliders[2]);
        }

        const auto data = RoleAttributeMgr::GetDefaultRoleData(c.type);
        // Wider than the slider check: Fixed kinds have a record as well, with all three values at
        // 0.
        ASSERT_EQ(data.has_value(), c.kind != Kind::NoRecord);
        // NoRecord kinds have nothing further to compare.
        if (!data) continue;
        EXPECT_EQ(data->roleType, c.type);
        // Default data describes a kind and not a placed role, so it has no id and sits at the
        // origin.
        EXPECT_EQ(data->guidRole, "");
        EXPECT_EQ(data->posGrid, Vector2(0, 0));
        EXPECT_FLOAT_EQ(data->data1, c.defaults[0]);
        EXPECT_FLOAT_EQ(data->data2, c.defaults[1]);
        EXPECT_FLOAT_EQ(data->data3, c.defaults[2]);
        // A designer's slider never starts outside its range.
        const float values[3] = {data->data1, data->data2, data->data3};
        // Checks the table's defaults against its own ranges, limits included. Bomber_Target5
        // starts at 15 on a slider from 15 to 30, right on the lower edge, while a default of 14
        // would fail.
        for (int i = 0; i < 3; ++i) {
            if (!c.sliders[i]) continue;
            EXPECT_GE(values[i], c.sliders[i]->min) << "attribute " << i;
            EXPECT_LE(values[i], c.sliders[i]->max) << "attribute " << i;
        }
    }
    // Walks the enum itself, so a kind added there without a table row fails by name.
    for (ROLE_TYPE t : EnumValues<ROLE_TYPE>())
        EXPECT_TRUE(covered.count(t)) << EnumName(t) << " is missing from the table";
}

}  // namespace
}  // namespace bg

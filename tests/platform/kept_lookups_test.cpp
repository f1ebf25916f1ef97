// Lookups by name kept from frame to frame must answer as a fresh lookup
// would, whatever became of the object found.
#include <gtest/gtest.h>

#include "platform/scene/kept_lookup.h"
#include "support/test_world.h"

namespace regrow {
namespace {

TEST(KeptLookups, AnswerAsAFreshLookupAfterHidingDestroyingRenamingAndMoving) {
    test::TestWorld w;
    Scene& s = w.scene();
    SceneObject& holder = s.Create("Holder");
    SceneObject& other = s.Create("Other");
    SceneObject* first = &s.Create("Cam", &holder);
    SceneObject& second = s.Create("Cam", &holder);
    KeptLookup object, child;
    auto same = [&](const char* what) {
        EXPECT_EQ(object.Object(s, "Cam"), s.FindObject("Cam")) << what;
        EXPECT_EQ(child.Child(holder, "Cam"), holder.FindChild("Cam")) << what;
    };
    same("found first");
    first->Hide();
    same("the first hidden");
    first->Show();
    same("the first shown again");
    first->name = "Moved";
    same("the first renamed");
    first->name = "Cam";
    first->Hide();  // a name given back is seen once something is shown or hidden
    first->Show();
    same("the first named so again");
    second.SetParent(&other);
    first->SetParent(&other);
    same("both moved away");
    first->SetParent(&holder);
    same("the first back");
    s.Destroy(first);
    w.Frames(1);
    same("the first destroyed");
    EXPECT_EQ(object.Object(s, "Cam"), &second);
    s.Destroy(&second);
    w.Frames(1);
    same("none left");
    EXPECT_EQ(object.Object(s, "Cam"), nullptr);
    SceneObject& late = s.Create("Cam", &holder);
    same("one made later");
    EXPECT_EQ(object.Object(s, "Cam"), &late);
}

}  // namespace
}  // namespace regrow

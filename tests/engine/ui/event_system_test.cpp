/*
 * Checks how touches turn into hits, selection and button presses on a canvas. A test feeds
 * pointer events into the input and runs a frame so that the event system handles them, then looks
 * at the selected object and at the counters which the press handlers raise. Selection follows the
 * press, while a button fires on the release. Hiding, destroying or disabling an object takes
 * effect at once, without a frame in between.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::PixelRect;

class EventSystemTest : public evac::test::UiTest {
 protected:
  // Rectangles are x, y, width, height. The three elements do not overlap, and the label is a
  // plain image, there to be touched without being a button.
  EventSystemTest()
      : a_(PlaceButton("A", {0, 0, 100, 100})),
        b_(PlaceButton("B", {200, 0, 100, 100})),
        label_(PlaceImage("Label", {0, 400, 100, 100})) {
    a_.AddPressHandler([this] { ++aPresses_; });
    b_.AddPressHandler([this] { ++bPresses_; });
  }

  // The reference tests as false when nothing is selected.
  engine::Ref<engine::SceneObject> Selected() { return Events().SelectedObject(); }
  bool IsSelected(engine::Button& button) {
    return Selected() == engine::Ref<engine::SceneObject>(&button.Owner());
  }

  // The first three are the centres of their elements, for example (250, 50) for B, which spans x
  // 200 to 300. The last lies outside all of them.
  static constexpr glm::vec2 kOnA{50, 50}, kOnB{250, 50}, kOnLabel{50, 450}, kEmpty{400, 700};
  engine::Button& a_;
  engine::Button& b_;
  engine::Image& label_;
  int aPresses_ = 0;
  int bPresses_ = 0;
};

TEST_F(EventSystemTest, TouchOnUiWhileSomethingIsSelectedAndPressOnEmptySpaceClearsIt) {
  Tap(kOnA);
  ASSERT_TRUE(IsSelected(a_)) << "a pressed button becomes selected and stays selected";

  GetInput().Down(1, kOnB);  // a second finger, on another button
  engine_.RunFrames(1);
  EXPECT_TRUE(Events().IsPointerOverUI(1));
  EXPECT_TRUE(Selected()) << "a touch on the UI while an element is selected";
  // The selection has moved to B although finger 1 is still down: it changes on the press, not on
  // the release.
  EXPECT_TRUE(IsSelected(b_));
  GetInput().Up(1);
  engine_.RunFrames(1);

  GetInput().Down(0, kOnLabel);  // another element, not a button
  engine_.RunFrames(1);
  EXPECT_TRUE(Events().IsPointerOverUI(0));
  // Being over the UI does not keep a selection alive: pressing an element that is no button
  // clears it, just as empty space does.
  EXPECT_FALSE(Selected());
  GetInput().Up(0);
  engine_.RunFrames(1);

  Tap(kOnA);
  GetInput().Down(0, kEmpty);
  engine_.RunFrames(1);
  EXPECT_FALSE(Events().IsPointerOverUI(0));
  EXPECT_FALSE(Selected()) << "a press on empty space clears the selection";
}

TEST_F(EventSystemTest, ButtonFiresOnReleaseOverItOnlyWhenThePressBeganOnIt) {
  struct Case {
    const char* name;
    glm::vec2 down;
    std::vector<glm::vec2> moves;
    glm::vec2 up;
    int aPresses;
  };
  // A press counts if it both begins and ends on A. What lies between does not matter, so sliding
  // off and back still fires, while a press begun on B or on empty space never turns into one on
  // A.
  const Case cases[] = {
      {"down and up on A", kOnA, {}, kOnA, 1},
      {"down on A, up on empty space", kOnA, {kEmpty}, kEmpty, 0},
      {"down on empty space, up on A", kEmpty, {kOnA}, kOnA, 0},
      {"down on B, up on A", kOnB, {kOnA}, kOnA, 0},
      {"slides off A and back before letting go", kOnA, {kEmpty, kOnA}, kOnA, 1},
  };
  for (const Case& c : cases) {
    // The same buttons serve every case, so the counts start again from zero.
    aPresses_ = bPresses_ = 0;
    GetInput().Down(0, c.down);
    engine_.RunFrames(1);
    for (glm::vec2 move : c.moves) {
      GetInput().Move(0, move);
      engine_.RunFrames(1);
    }
    EXPECT_EQ(aPresses_, 0) << c.name << ": nothing fires before the release";
    GetInput().Up(0, c.up);
    engine_.RunFrames(1);
    EXPECT_EQ(aPresses_, c.aPresses) << c.name;
    EXPECT_EQ(bPresses_, 0) << c.name;
  }
}

TEST_F(EventSystemTest, HeldButtonShowsItsPressedLookAndDoesNotFireOnceItCannotBePressed) {
  // White makes the pressed look measurable: the red part of the shown colour has to drop below 1.
  a_.SetColor({1, 1, 1, 1});
  GetInput().Down(0, kOnA);
  engine_.RunFrames(1);
  EXPECT_TRUE(a_.IsPressed());
  EXPECT_LT(a_.DisplayColor().x, 1.0f);
  a_.SetInteractable(false);
  EXPECT_FALSE(a_.IsPressed());
  EXPECT_FALSE(Selected()) << "a button that cannot be pressed stops being selected";
  // The finger was down before the button was switched off, so this release ends a press that no
  // longer counts.
  GetInput().Up(0);
  engine_.RunFrames(1);
  EXPECT_EQ(aPresses_, 0);

  Tap(kOnA);
  EXPECT_EQ(aPresses_, 0) << "not interactable";
  a_.SetInteractable(true);

  GetInput().Down(0, kOnA);
  engine_.RunFrames(1);
  // No frame runs between hiding and showing, so the press has to be cancelled at the moment of
  // hiding. A check made once a frame would find the button active and miss it.
  a_.Owner().SetActive(false);
  a_.Owner().SetActive(true);
  GetInput().Up(0);
  engine_.RunFrames(1);
  EXPECT_EQ(aPresses_, 0) << "hidden while held: the press is cancelled";
}

TEST_F(EventSystemTest, SelectionEndsWhenTheSelectedObjectIsHiddenOrDestroyed) {
  Tap(kOnA);
  ASSERT_TRUE(IsSelected(a_));
  a_.Owner().SetActive(false);
  EXPECT_FALSE(Selected());
  a_.Owner().SetActive(true);
  EXPECT_FALSE(Selected()) << "showing it again does not select it again";

  Tap(kOnB);
  ASSERT_TRUE(IsSelected(b_));
  engine::Destroy(b_.Owner());
  // The selection is empty right after Destroy and must stay so once a frame has run.
  EXPECT_FALSE(Selected());
  engine_.RunFrames(1);
  EXPECT_FALSE(Selected());
}

TEST_F(EventSystemTest, FailingPressHandlerIsLoggedAndTheOthersStillRun) {
  // This handler sits between the counting one from the constructor and the one added next, so the
  // test sees that handlers on both sides of the failure run.
  a_.AddPressHandler([] { throw std::runtime_error("boom"); });
  int after = 0;
  a_.AddPressHandler([&] { ++after; });
  Tap(kOnA);
  EXPECT_EQ(aPresses_, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(engine_->GetLog().Count(engine::LogLevel::Error), 1u);
}

TEST_F(EventSystemTest, HitsGoToTheTopmostCountingElement) {
  // Later siblings draw over earlier ones; a child draws over its parent.
  engine::Image& under = PlaceImage("Under", {0, 600, 200, 200});
  // Under spans x 0 to 200 and Over x 100 to 300, so (150, 700) lies in both and (50, 700) in
  // Under alone.
  engine::Image& over = PlaceImage("Over", {100, 600, 200, 200});
  engine::Image& child = PlaceImage("Child", {0, 0, 50, 50}, &under.Owner());
  auto hit = [&](glm::vec2 at) { return Events().RaycastAt(at).TryGet(); };
  EXPECT_EQ(hit({50, 650}), &child);
  EXPECT_EQ(hit({150, 700}), &over);
  EXPECT_EQ(hit({50, 700}), &under);

  // Each of the three ways to take Over out of the hits is undone before the next, so that each is
  // tested alone.
  over.SetRaycastTarget(false);
  EXPECT_EQ(hit({150, 700}), &under) << "a non-target lets hits through";
  over.SetRaycastTarget(true);
  over.Owner().SetActive(false);
  EXPECT_EQ(hit({150, 700}), &under) << "an inactive element is not hit";
  over.Owner().SetActive(true);
  over.SetEnabled(false);
  EXPECT_EQ(hit({150, 700}), &under) << "a disabled element is not hit";
  over.SetEnabled(true);

  // A canvas of higher sort order lies on top, whichever was made first.
  engine::SceneObject& popupCanvas = engine_.Create("Popup");
  // The popup canvas is made last yet starts below, so the sort order outweighs the order of
  // creation. Raising it to 5 then has to reorder canvases that already exist.
  popupCanvas.AddComponent<engine::Canvas>().SetSortOrder(-1);
  engine::Image& popup = PlaceImage("PopupImage", {0, 600, 300, 200}, &popupCanvas);
  EXPECT_EQ(hit({150, 700}), &over) << "lower sort order draws below";
  popupCanvas.FindComponent<engine::Canvas>()->SetSortOrder(5);
  EXPECT_EQ(hit({150, 700}), &popup);
  popupCanvas.SetActive(false);
  EXPECT_EQ(hit({150, 700}), &over) << "an inactive canvas is not hit";

  // A label inside a button presses the button.
  auto& text = Place("Caption", {10, 10, 80, 80}, &a_.Owner()).AddComponent<engine::Text>();
  // The caption is what gets hit, as it is a child drawn over the button. The press then has to
  // reach the button above it in the hierarchy.
  EXPECT_EQ(hit(kOnA), &text);
  Tap(kOnA);
  EXPECT_EQ(aPresses_, 1);
}

}  // namespace

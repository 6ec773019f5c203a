// Taps and drags from the pointer and the touches.
#include "flow/game_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::GameState;

// Puts simulated fingers on a small interface and checks what GameInput makes of them. A test
// presses, moves or lifts a finger through the engine's input and calls Frame, and GameInput
// answers on two channels shared with the fixture: taps, which are counted over the whole test,
// and drags, of which only the last frame's are kept. The game state is shared too, so that a test
// can change it between presses. Positions are chosen to hit a panel, a button or nothing at all.
class GameInputTest : public ::testing::Test {
 protected:
  GameInputTest() {
    auto& canvas = engine_.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    panel_ = &engine_.Create("Panel", &canvas.GetTransform());
    auto& rect = panel_->AddComponent<engine::RectTransform>();
    // Anchors and pivot in the same corner make the size delta the plain size: the panel covers 0
    // to 100 both ways, and kOnPanel is its middle.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({100, 100});
    panel_->AddComponent<engine::Image>();
    button_ = &engine_.Create("Button", &canvas.GetTransform());
    auto& buttonRect = button_->AddComponent<engine::RectTransform>();
    buttonRect.SetAnchors({0, 0}, {0, 0});
    buttonRect.SetPivot({0, 0});
    // The button covers x from 200 to 300 and y from 0 to 100, clear of the panel, with kOnButton
    // in its middle.
    buttonRect.SetAnchoredPosition({200, 0});
    buttonRect.SetSizeDelta({100, 100});
    button_->AddComponent<engine::Button>();
    clicks_ = onClick_->Subscribe([this] { ++taps_; });
    drags_ = drag_->Subscribe([this](glm::vec2 d) { dragged_.push_back(d); });
    input_ = std::make_shared<evac::GameInput>(
        evac::GameInput::ctx{._onClick = onClick_, .drag = drag_, .gameState = gameState_});
  }
  ~GameInputTest() override { input_->Dispose(); }

  engine::Input& In() { return engine_->GetSystem<engine::Input>(); }
  void Frame() {
    // Clearing first lets a test compare with a list of one element, which proves both the value
    // and that there was exactly one notification in the frame.
    dragged_.clear();
    engine_.RunFrames(1);
  }

  static constexpr glm::vec2 kEmpty{300, 500}, kOnPanel{50, 50}, kOnButton{250, 50};
  evac::test::HeadlessEngine engine_;
  engine::SceneObject* panel_ = nullptr;
  engine::SceneObject* button_ = nullptr;
  std::shared_ptr<evac::ReactiveTrigger> onClick_ = std::make_shared<evac::ReactiveTrigger>();
  std::shared_ptr<evac::ObservableValue<glm::vec2>> drag_ =
      std::make_shared<evac::ObservableValue<glm::vec2>>(glm::vec2(0));
  std::shared_ptr<evac::ObservableValue<GameState>> gameState_ =
      std::make_shared<evac::ObservableValue<GameState>>(GameState::START);
  std::shared_ptr<evac::IDisposable> clicks_, drags_;
  std::shared_ptr<evac::GameInput> input_;
  int taps_ = 0;
  std::vector<glm::vec2> dragged_;
};

TEST_F(GameInputTest, EveryTouchOfAPressFrameTapsUnlessTheScreensTakeOver) {
  In().Down(0, kEmpty);
  Frame();
  EXPECT_EQ(taps_, 1) << "one finger on empty space";
  Frame();
  EXPECT_EQ(taps_, 1) << "holding is no new tap";
  In().Up(0);
  Frame();

  In().Down(0, kOnPanel);
  Frame();
  EXPECT_EQ(taps_, 2) << "on the UI, with nothing selected";
  In().Up(0);
  Frame();

  In().Down(0, kEmpty);
  // Both presses fall into the same frame, so the count goes from 2 to 4.
  In().Down(1, {400, 600});
  Frame();
  EXPECT_EQ(taps_, 4) << "two fingers down together tap twice";
  In().Up(0);
  In().Up(1);
  Frame();

  for (GameState state : {GameState::GAMEOVER, GameState::FINISH}) {
    gameState_->SetValue(state);
    In().Down(0, kEmpty);
    Frame();
    // The finger is lifted so that the next state begins with a fresh press; a held finger would
    // not tap in any case and would prove nothing.
    In().Up(0);
    Frame();
    EXPECT_EQ(taps_, 4) << evac::ToString(state);
  }
}

TEST_F(GameInputTest, ATouchOnTheInterfaceWhileSomethingIsSelectedIsNoTap) {
  In().Down(0, kOnButton);  // pressing a button selects it
  Frame();
  // The selection is the condition under test: the panel press in the test above did tap, because
  // nothing was selected.
  ASSERT_TRUE(engine_->GetSystem<engine::EventSystem>().SelectedObject());
  EXPECT_EQ(taps_, 0) << "a press on a button is the button's, not a tap";
  In().Up(0);
  Frame();
  In().Down(0, kEmpty);
  Frame();
  EXPECT_EQ(taps_, 1) << "empty space taps, and clears the selection";
}

TEST_F(GameInputTest, TheDragIsTheMovementSinceTheLastFrameTimesOneAndAHalf) {
  Frame();
  ASSERT_EQ(dragged_, std::vector<glm::vec2>{glm::vec2(0)})
      << "nothing held: (0, 0), notified all the same";

  In().Down(0, {100, 100});
  Frame();
  EXPECT_EQ(dragged_, std::vector<glm::vec2>{glm::vec2(0)}) << "the first held frame";
  Frame();
  EXPECT_EQ(dragged_, std::vector<glm::vec2>{glm::vec2(0)}) << "held still";
  In().Move(0, {110, 100});
  Frame();
  // 10 units to the right, times 1.5.
  EXPECT_EQ(dragged_, std::vector<glm::vec2>{glm::vec2(15, 0)});
  In().Move(0, {106, 92});
  Frame();
  // Measured from the last frame's (110, 100), not from the press: (-4, -8) times 1.5. From the
  // press it would be (9, -12).
  EXPECT_EQ(dragged_, std::vector<glm::vec2>{glm::vec2(-6, -12)});
  In().Up(0);
  Frame();
  EXPECT_EQ(dragged_, std::vector<glm::vec2>{glm::vec2(0)}) << "released";

  // If the old position (106, 92) were kept, this press would give a drag of (291, 312).
  In().Down(0, {300, 300});
  Frame();
  EXPECT_EQ(dragged_, std::vector<glm::vec2>{glm::vec2(0)})
      << "a new press does not jump from the last one";
}

}  // namespace

/*
 * Boots the game without its entry component, then wires the user interface by hand to channels
 * that the test can set and watch. The constructor creates the channels first, since the
 * interface, the reward panel and the optional game entity all share them. Setting gameState or
 * notifying a trigger therefore reaches each subscribed part as it would in play. Object resolves
 * scene paths for the other helpers, and the destructor takes the composition apart while the
 * engine still exists.
 */
#include "tests/support/hud_scenario.h"

#include <stdexcept>

#include "app/content_loader.h"
#include "app/prefabs_info.h"
#include "engine/content/content_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/game_entity.h"
#include "ui/finish_text_view.h"
#include "ui/game_info_view.h"
#include "ui/ui_entity.h"

namespace evac::test {

HudScenario::HudScenario(With with)
    : gameState(std::make_shared<ObservableValue<GameState>>(GameState::NONE)),
      levelIndex(std::make_shared<ObservableValue<int>>(0)),
      levelCounter(std::make_shared<ObservableValue<int>>(0)),
      drag(std::make_shared<ObservableValue<glm::vec2>>(glm::vec2(0.0f))),
      aimPosition(std::make_shared<ObservableValue<glm::vec2>>(glm::vec2(0.0f))),
      onClick(std::make_shared<ReactiveTrigger>()),
      destroy(std::make_shared<ReactiveTrigger>()),
      gameOver(std::make_shared<ReactiveTrigger>()),
      finish(std::make_shared<ReactiveTrigger>()),
      saveGame(std::make_shared<ReactiveTrigger>()),
      shopCurrencyAmount(std::make_shared<ObservableValue<int>>(0)),
      bonusCoinsLvl(std::make_shared<ObservableValue<int>>(0)),
      flyDistance(std::make_shared<ObservableValue<float>>(0.0f)),
      showCanvasText(std::make_shared<ReactiveEvent<CnavasTextObject>>()) {
  // Must come before the boot below, which reads this copy; otherwise the game would start itself
  // beside the hand-made composition.
  content_.RemoveEntryPoint();
  game_ = std::make_unique<GameRun>(std::nullopt, content_.Path());
  // The handler captures this, and a test may keep onClick longer than the scenario, so the
  // destructor disposes the subscription.
  clickCount_ = onClick->Subscribe([this] { ++clicks; });

  auto& content = Game().Engine().GetSystem<engine::ContentSystem>();
  auto loader = std::make_shared<ContentLoader>(
      ContentLoader::ctx{.prefabs = content.TemplateComponent<PrefabsInfo>("PrefabsInfo")});
  contentLoader_ = loader;
  ui_ = std::make_shared<UIEntity>(UIEntity::ctx{
      .contentLoader = contentLoader_,
      .gameState = gameState,
      .gameInfoView = Object("HUD/GameInfo").FindComponent<GameInfoView>(),
      ._levelIndex = levelIndex,
      .levelCounter = levelCounter,
      ._destroy = destroy,
      .drag = drag,
      .aimPosition = aimPosition,
      .onClick = onClick,
      .disposableCanvas = engine::Ref<engine::Transform>(&Object("FloatingTexts").GetTransform()),
      .showCanvasText = showCanvasText,
  });
  engine::Ref<FinishTextView> panel = Object("HUD/FinishPanel").FindComponent<FinishTextView>();
  panel->SetMain({
      .gameState = gameState,
      .shopCurrencyAmount = shopCurrencyAmount,
      .flyDistance = flyDistance,
      .bonusCoinsLvl = bonusCoinsLvl,
      .onClick = onClick,
  });
  if (with == With::Level) {
    // The rewards get the same balance, bonus and distance channels as the panel above, so what
    // the level writes is what the panel shows.
    gameEntity_ = std::make_shared<GameEntity>(GameEntity::ctx{
        .contentLoader = contentLoader_,
        .levelIndex = levelIndex,
        .gameState = gameState,
        .GameOver = gameOver,
        .Finish = finish,
        ._destroy = destroy,
        .othersParent = engine::Ref<engine::Transform>(&Object("Others").GetTransform()),
        .saveGame = saveGame,
        .aimPosition = aimPosition,
        .onClick = onClick,
        .drag = drag,
        .rewards = {.showCanvasText = showCanvasText,
                    .shopCurrencyAmount = shopCurrencyAmount,
                    .bonusCoinsLvl = bonusCoinsLvl,
                    .flyDistance = flyDistance},
    });
    // Notified only once the entity exists to hear it: this is what makes it prepare the saved
    // level.
    gameOver->Notify();
  }
}

HudScenario::~HudScenario() {
  // Users go before what they use: the entities first, then the content loader they hold. The
  // entity is null in a HudOnly scenario. The engine, owned by game_, is destroyed after this body
  // has finished.
  if (gameEntity_) gameEntity_->Dispose();
  if (ui_) ui_->Dispose();
  contentLoader_->Dispose();
  clickCount_->Dispose();
}

engine::SceneObject& HudScenario::Object(const std::string& path) {
  // "HUD/GameInfo/FailScreen" splits at index 3 into the root "HUD" and the rest
  // "GameInfo/FailScreen". Without a slash the whole path is the root's name.
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (const auto& root : Game().Engine().FindScene("Main")->Roots()) {
    if (root->IsDestroyed() || root->Name() != rootName) continue;
    if (slash == std::string::npos) return *root;
    // A miss does not end the search: another root of the same name may still hold the path.
    if (engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1)))
      return found->Owner();
  }
  throw std::runtime_error("the main scene has no " + path);
}

std::string HudScenario::TextOf(const std::string& path) {
  return Object(path).FindComponent<engine::Text>()->Value();
}

void HudScenario::Press(const std::string& path) {
  // Calls the component directly instead of feeding touch input, so the path picks the button, not
  // a screen position.
  Object(path).FindComponent<engine::Button>()->Press();
}

std::vector<nlohmann::ordered_json> HudScenario::Events() const {
  std::vector<nlohmann::ordered_json> events;
  for (const auto& record : game_->Records("analytics")) {
    events.push_back({{"name", record["name"]}, {"params", record["params"]}});
  }
  return events;
}

}  // namespace evac::test

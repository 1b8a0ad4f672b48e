// Field registration of the designer records, so content files can fill them.
#include "data/GamePlayLevelsData.h"
#include "data/GameStaticDataContainer.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Binds the fields of the mission, rifle and upgrade records to the names content files use, and
// picks the price table for an upgrade's save key. Each Reflect pairs a string with a member, and
// the string is part of the data format: a spelling such as "magzineSize" has to stay as content
// has it, even if the member is renamed. A new member needs an entry here before content can fill
// it.
void Updates::Reflect(Reflector<Updates>& r) {
    r.field("coinsPrice", &Updates::coinsPrice).field("damage", &Updates::damage).field("maxZoom", &Updates::maxZoom);
    r.field("stability", &Updates::stability).field("magzineSize", &Updates::magzineSize);
    r.field("reload", &Updates::reload).field("range", &Updates::range);
}

void LevelsData::Reflect(Reflector<LevelsData>& r) {
    r.field("levelName", &LevelsData::levelName).field("missionHeading", &LevelsData::missionHeading);
    r.field("missionDescription", &LevelsData::missionDescription);
    r.field("targetDescription", &LevelsData::targetDescription).field("gameplayHeading", &LevelsData::gameplayHeading);
    r.field("gamePlatTargetDetail", &LevelsData::gamePlatTargetDetail);
    r.field("requiredUpdates", &LevelsData::requiredUpdates).field("modeNo", &LevelsData::modeNo);
    r.field("_Reason", &LevelsData::_Reason);
}

void UpgradeTemplate::Reflect(Reflector<UpgradeTemplate>& r) {
    r.field("price", &UpgradeTemplate::price).field("modelId", &UpgradeTemplate::modelId);
}

void GunsUpgradesData::Reflect(Reflector<GunsUpgradesData>& r) {
    r.field("ammo", &GunsUpgradesData::ammo).field("magzine", &GunsUpgradesData::magzine);
    r.field("muzzle", &GunsUpgradesData::muzzle).field("scope", &GunsUpgradesData::scope);
}

// Keys are compared exactly, and they are the save names, not the field names: "ammoUpdate" gives
// the ammo table, while "ammo" gives null. An empty table still gives a valid pointer, so callers
// need to check both for null and for size. The pointer leads into this object and must not
// outlive it.
const std::vector<UpgradeTemplate>* GunsUpgradesData::TableFor(const std::string& saveKey) const {
    if (saveKey == "ammoUpdate") return &ammo;
    if (saveKey == "magzineUpdate") return &magzine;
    if (saveKey == "muzzleUpdate") return &muzzle;
    if (saveKey == "scopeUpdate") return &scope;
    return nullptr;
}

// The six statistics have the same names as in Updates, but the price is "cashPrise" here and
// "coinsPrice" there, so a block of content cannot be moved between the two unchanged.
void GunsData::Reflect(Reflector<GunsData>& r) {
    r.field("GunName", &GunsData::GunName).field("damage", &GunsData::damage).field("maxZoom", &GunsData::maxZoom);
    r.field("stability", &GunsData::stability).field("magzineSize", &GunsData::magzineSize);
    r.field("reload", &GunsData::reload).field("range", &GunsData::range).field("cashPrise", &GunsData::cashPrise);
    r.field("upgradedata", &GunsData::upgradedata);
}

void GameStaticDataContainer::Reflect(Reflector<GameStaticDataContainer>& r) {
    using G = GameStaticDataContainer;
    // The mission and rifle lists are addressed by position, so inserting a record in the middle
    // shifts the number of each one after it, while saved progress keeps the old numbers.
    r.field("levelData", &G::levelData).field("airportLevelData", &G::airportLevelData);
    r.field("zombieModeData", &G::zombieModeData).field("specialModeData", &G::specialModeData);
    r.field("gunData", &G::gunData).field("levelSelected", &G::levelSelected);
    r.field("unlockedSprite", &G::unlockedSprite).field("lockedSprite", &G::lockedSprite);
    r.field("selectedTextColor", &G::selectedTextColor).field("unlockedTextColor", &G::unlockedTextColor);
    r.field("lockedTextColor", &G::lockedTextColor).field("selectedText", &G::selectedText);
    r.field("lockedText", &G::lockedText).field("unlockedText", &G::unlockedText);
}

void GamePlayLevelsData::Reflect(Reflector<GamePlayLevelsData>& r) {
    using D = GamePlayLevelsData;
    r.field("playerStartPostion", &D::playerStartPostion).field("totalEnemiesToDestroy", &D::totalEnemiesToDestroy);
    r.field("cameraSpawnPostion", &D::cameraSpawnPostion).field("takeAllHeadShots", &D::takeAllHeadShots);
    r.field("minX", &D::minX).field("maxX", &D::maxX).field("minY", &D::minY).field("maxY", &D::maxY);
    r.field("hasCutSceneOnStart", &D::hasCutSceneOnStart).field("canShowObjective", &D::canShowObjective);
    r.field("leftSidePanel", &D::leftSidePanel).field("canHaveSecondaryCamera", &D::canHaveSecondaryCamera);
    r.field("skybox", &D::skybox).field("fogColor", &D::fogColor).field("fogDensity", &D::fogDensity);
}

// Registered by type are the four data assets. Updates and UpgradeTemplate are held by value
// inside them and are described by their own Reflect alone.
DEADEYE_REGISTER(LevelsData)
DEADEYE_REGISTER(GunsUpgradesData)
DEADEYE_REGISTER(GunsData)
DEADEYE_REGISTER(GameStaticDataContainer)

}  // namespace deadeye

// The start-up scene's consent flow: asks a first-time player once whether ads may use their
// data, starts the ad wrapper with the answer and loads the main menu behind a loading bar,
// or sends a new player straight into the first mission. Placed in a later scene it only
// shows the privacy button.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class AudioSource;
class GameObject;
class Image;
class Text;

class UserConsentManager : public Behaviour {
public:
    Ref<GameObject> TermsPanel;  // the consent question
    Ref<GameObject> logo, particles, Background;
    Ref<GameObject> PrivacyButton;  // shown outside the start-up scene
    std::vector<std::string> stringToShow;  // tips shown while loading
    Ref<class Text> val;  // the percentage
    Ref<class Text> Text;   // the tips label (declared last: it hides the class name)
    Ref<Image> img;   // the loading bar
    Ref<AudioSource> logosound;
    bool userConsent = false;  // the answer, at run time

    void Start() override;

    void StartScene();
    void OnClickYes();
    void OnClickNo();
    void LoadNextScene();
    void playLogoSound();

    // The scene a new load goes to: the first mission for a new player while the remote switch
    // allows it (using that one-time skip), else the main menu.
    static std::string ChooseNextScene();

    static void Reflect(Reflector<UserConsentManager>& r);

private:
    bool InStartupScene() const;
    void StoreAnswer(bool accepted);
};

}  // namespace deadeye

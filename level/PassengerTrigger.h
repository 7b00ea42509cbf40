#pragma once
// The road events of the bus: what happens when it drives into a tagged
// volume of the world. Hazards warn and fail the level, toll barriers open,
// speed-limit signs show their notice, speed cameras fine the wallet once,
// refuel points fill the tank, and standing at a stop fills the stop ring.

#include "platform/Reflect.h"

namespace busrun {

class Image;

class PassengerTrigger : public Behaviour<PassengerTrigger> {
public:
    static constexpr const char* kClassName = "PassengerTrigger";
    static inline Ref<PassengerTrigger> instance;
    // The bus is taking fuel (no drain), and the refill notice has been
    // started for this stay at the pump.
    static inline bool RefuelBool = false;
    static inline bool Refueling = false;

    static constexpr float kFineSpeedKmh = 80;
    static constexpr int kFine = 500;
    static constexpr float kRingFillPerSecond = 0.1f;
    static constexpr float kFuelPerSecond = 0.025f;

    Ref<Object> warmingPanel;
    Ref<Object> TollPlaza;
    Ref<Object> TollPlaza2;
    Ref<Object> SpeedLimitText;
    Ref<Object> OverSpeedText;
    bool cashDeductCounter = true;
    Ref<Image> ParkingImage;
    Ref<Object> RefuelCompleted;
    Ref<Object> Enoughfueling;
    // The tank has been filled to full at a pump once in this level.
    bool D = false;

    void OpenTollPlaza();
    void OpenTollPlaza2();
    void ShowLevelFailed();
    void ShowSpeedLimitText();
    void ShowOverSpeedText();
    void ShowRefuelDone();
    void EnoughFuel();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Describe<PassengerTrigger>& d);

private:
    void hazard(bool warn);
    void speedCamera();
    void refuel();
};

}  // namespace busrun

/*
 * Checks the order, number and content of the contact notifications that objects receive while
 * physics steps run. Most scenes sit in a table: each entry builds a scene, runs it and hands back
 * a log, whose lines are folded and compared with the expected sequence. The fixture tests after
 * it count individual notifications, look into the data of an impact and change the scene from
 * inside a handler.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_scene.h"

namespace platform::testing {
namespace {

// The notifications of a log with repeats folded: "enter, stay x40, exit" reads "enter stay exit".
std::vector<std::string> folded(const ContactLog& log) {
  // Only neighbouring repeats fold, so a second enter after an exit still shows up. The step count
  // drops out of the comparison, which lets the expected lists ignore how long a contact lasted.
  std::vector<std::string> out;
  for (const auto& line : log.lines) {
    if (out.empty() || out.back() != line) {
      out.push_back(line);
    }
  }
  return out;
}

// The log that run returns lives on an object in the scene, so the scene has to outlive every use
// of the reference.
struct Sequence {
  std::string name;
  // Builds the scene, runs it, and returns the log whose folded lines are checked.
  std::function<ContactLog&(PhysicsScene&)> run;
  std::vector<std::string> expected;
};

ContactLog& logOn(Component& component) {
  return component.sceneObject().addComponent<ContactLog>();
}

const Sequence kSequences[] = {
    {"SolidOnSolid",
     [](PhysicsScene& s) -> ContactLog& {
       s.floor();
       RigidBody& crate = s.crate("Crate", {0, 2, 0});
       ContactLog& log = logOn(crate);
       s.seconds(1.5f);
       // The crate has come to rest by now. Lifting it far above the floor ends the contact, and
       // three steps are too few for it to land again and log a second enter.
       crate.transform().setPosition({0, 10, 0});
       s.step(3);
       return log;
     },
     {"collisionEnter:Floor", "collisionStay:Floor", "collisionExit:Floor"}},
    {"FloorHearsTheSameContact",
     [](PhysicsScene& s) -> ContactLog& {
       ContactLog& log = logOn(s.floor());
       RigidBody& crate = s.crate("Crate", {0, 2, 0});
       s.seconds(1.5f);
       crate.transform().setPosition({0, 10, 0});
       s.step(3);
       return log;
     },
     {"collisionEnter:Crate", "collisionStay:Crate", "collisionExit:Crate"}},
    {"SolidFallsThroughTrigger",
     [](PhysicsScene& s) -> ContactLog& {
       s.floor();
       // The zone spans y = 2 to 3. The crate starts above it and comes to rest with its top at y
       // = 1, so it passes all the way through and the exit is logged too.
       ContactLog& log = logOn(s.box("Zone", {0, 2.5f, 0}, {3, 1, 3}, true));
       s.crate("Crate", {0, 5, 0});
       s.seconds(2);
       return log;
     },
     {"triggerEnter:Crate", "triggerStay:Crate", "triggerExit:Crate"}},
    {"SolidHearsTheTriggerToo",
     [](PhysicsScene& s) -> ContactLog& {
       // There is no floor here: a landing would add collision lines to the crate's own log and
       // spoil the expected list.
       s.box("Zone", {0, 2.5f, 0}, {3, 1, 3}, true);
       ContactLog& log = logOn(s.crate("Crate", {0, 5, 0}));
       s.seconds(2);
       return log;
     },
     {"triggerEnter:Zone", "triggerStay:Zone", "triggerExit:Zone"}},
    {"TriggerThroughTriggerIsIgnored",
     [](PhysicsScene& s) -> ContactLog& {
       ContactLog& log = logOn(s.box("Zone", {0, 2.5f, 0}, {3, 1, 3}, true));
       RigidBody& ghost = s.crate("Ghost", {0, 5, 0});
       ghost.getComponent<BoxCollider>()->setTrigger(true);
       s.seconds(2);
       return log;
     },
     {}},
    {"DisabledColliderLeavesTheTrigger",
     [](PhysicsScene& s) -> ContactLog& {
       s.floor();
       ContactLog& log = logOn(s.box("Zone", {0, 1, 0}, {3, 2, 3}, true));
       RigidBody& crate = s.crate("Crate", {0, 0.5f, 0});
       s.step(5);
       crate.getComponent<BoxCollider>()->setEnabled(false);
       // No step runs between disabling the collider and this check, so the exit has to be
       // delivered from within setEnabled.
       EXPECT_EQ(log.last(), "triggerExit:Crate") << "the exit comes at once";
       s.step(5);
       return log;
     },
     {"triggerEnter:Crate", "triggerStay:Crate", "triggerExit:Crate"}},
    {"LayerPairTurnedOff",
     [](PhysicsScene& s) -> ContactLog& {
       // The crate is put on layer 3 and the floor on layer 4, the pair turned off here, so the
       // crate falls past the floor and its log stays empty.
       Physics::setLayerCollision(3, 4, false);
       s.floor().sceneObject().setLayer(4);
       RigidBody& crate = s.crate("Crate", {0, 2, 0});
       crate.sceneObject().setLayer(3);
       ContactLog& log = logOn(crate);
       s.seconds(1);
       EXPECT_LT(crate.transform().position().y, -1.0f) << "fell through the floor";
       return log;
     },
     {}},
    {"ObjectChangingLayer",
     [](PhysicsScene& s) -> ContactLog& {
       // The crate starts on the default layer 0 and lands normally. Moving it to layer 5 later
       // ends a contact that already exists, which is why an exit is expected before it falls.
       Physics::setLayerCollision(5, 0, false);
       s.floor();
       RigidBody& crate = s.crate("Crate", {0, 1, 0});
       ContactLog& log = logOn(crate);
       s.seconds(1);
       crate.sceneObject().setLayer(5);
       s.seconds(1);
       EXPECT_LT(crate.transform().position().y, -1.0f) << "fell through the floor";
       return log;
     },
     {"collisionEnter:Floor", "collisionStay:Floor", "collisionExit:Floor"}},
    {"DestroyedWhileInsideTrigger",
     [](PhysicsScene& s) -> ContactLog& {
       s.floor();
       ContactLog& log = logOn(s.box("Zone", {0, 1, 0}, {3, 2, 3}, true));
       RigidBody& crate = s.crate("Crate", {0, 0.5f, 0});
       s.step(5);
       // The exit is still expected with the name Crate, so the destroyed object must be reported
       // while its name can be read.
       s.engine.destroy(crate.sceneObject());
       s.step(5);
       return log;
     },
     {"triggerEnter:Crate", "triggerStay:Crate", "triggerExit:Crate"}},
    // A zone carried beside a moving body notices the standing post it passes, and so does the
    // body's own object.
    {"TriggerRidingOnABodyNoticesWhatStands",
     [](PhysicsScene& s) -> ContactLog& {
       s.box("Post", {2, 0.5f, 0}, {0.5f, 1, 0.5f});
       RigidBody& car = s.crate("Car", {0, 0.5f, -6});
       // Nothing supports the car in this scene. Without gravity it keeps its height and covers 4
       // m/s * 3 s = 12 m, from z = -6 to about z = 6.
       car.setUseGravity(false);
       car.setVelocity({0, 0, 4});
       SceneObject& flank = s.object("Flank", {2, 0.5f, -6}, &car.transform());
       flank.addComponent<BoxCollider>().setTrigger(true);
       // The car's own box reaches x = 0.5 and the post begins at x = 1.75, so whatever the car
       // hears about the post comes from the trigger on its child.
       ContactLog& onCar = logOn(car);
       ContactLog& onFlank = flank.addComponent<ContactLog>();
       s.seconds(3);
       EXPECT_EQ(folded(onCar), folded(onFlank));
       EXPECT_GT(car.transform().position().z, 4.0f) << "driven past the post";
       return onFlank;
     },
     {"triggerEnter:Post", "triggerStay:Post", "triggerExit:Post"}},
    {"StaticTriggerOverStaticBoxStaysQuiet",
     [](PhysicsScene& s) -> ContactLog& {
       // Neither box has a rigid body, and such a pair is expected to give no notifications even
       // though the boxes overlap completely.
       ContactLog& log = logOn(s.box("Zone", {0, 1, 0}, {3, 2, 3}, true));
       s.box("Rock", {0, 1, 0}, {1, 1, 1});
       s.step(5);
       return log;
     },
     {}},
};

class ContactSequenceTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(ContactSequenceTest, NotificationsComeInOrder) {
  PhysicsScene scene;
  ContactLog& log = GetParam().run(scene);
  EXPECT_EQ(folded(log), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return info.param.name; });

class ContactTest : public ::testing::Test, public PhysicsScene {};

// Ten steps give one enter and nine stays: the step that reports the enter does not report a stay
// as well.
TEST_F(ContactTest, TriggerStayComesEveryStepOncePerColliderInside) {
  floor();
  ContactLog& log = logOn(box("Zone", {0, 1, 0}, {6, 2, 3}, true));
  crate("Left", {-1.5f, 0.5f, 0});
  crate("Right", {1.5f, 0.5f, 0});
  step(10);
  EXPECT_EQ(log.count("triggerEnter:Left"), 1);
  EXPECT_EQ(log.count("triggerStay:Left"), 9);
  EXPECT_EQ(log.count("triggerStay:Right"), 9);
}

TEST_F(ContactTest, ImpactCarriesPointsNormalRelativeVelocityAndImpulse) {
  floor();
  // The local variable hides the helper of the same name, hence this-> in the call.
  RigidBody& crate = this->crate("Crate", {0, 3, 0}, {1, 1, 1}, 2);
  struct Impact final : Component, ContactReceiver {
    Collision first;
    bool seen = false;
    void onCollisionEnter(const Collision& c) override {
      // Only the first impact is kept; a later enter after a bounce would overwrite it with a
      // slower one.
      if (!seen) {
        first = c;
        seen = true;
      }
    }
  };
  Impact& impact = crate.sceneObject().addComponent<Impact>();
  seconds(1.5f);
  ASSERT_TRUE(impact.seen);
  const Collision& c = impact.first;
  EXPECT_EQ(c.gameObject().name(), "Floor");
  // The floor has a collider but no rigid body, so the other side's body is null.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_GE(c.contactCount, 1u);
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor towards the crate";
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  // Dropped from 2.5 m above its resting height: about 7 m/s at impact.
  EXPECT_NEAR(c.relativeVelocity.y, 7.0f, 0.5f);
  // Stopping 2 kg at about 7 m/s takes about 14 N s; the bound of 10 leaves room for solver
  // differences.
  EXPECT_GT(c.impulse.y, 2 * 5.0f);
}

TEST_F(ContactTest, BodyObjectHearsContactsOfItsChildColliders) {
  floor();
  // The car object has a body but no collider of its own. The shell's collider belongs to that
  // body, so one landing is logged on both objects.
  SceneObject& car = object("Car", {0, 2, 0});
  car.addComponent<RigidBody>();
  SceneObject& shell = object("Shell", {0, 2, 0}, &car.transform());
  shell.addComponent<BoxCollider>();
  ContactLog& onBody = car.addComponent<ContactLog>();
  ContactLog& onShell = shell.addComponent<ContactLog>();
  seconds(1);
  EXPECT_EQ(onBody.count("collisionEnter:Floor"), 1);
  EXPECT_EQ(onShell.count("collisionEnter:Floor"), 1);
}

TEST_F(ContactTest, HandlersMayDestroyDeactivateAndRetagDuringDelivery) {
  floor();
  ContactLog& zone = logOn(box("Zone", {0, 1, 0}, {9, 2, 3}, true));
  crate("A", {-3, 0.5f, 0});
  crate("B", {0, 0.5f, 0});
  crate("C", {3, 0.5f, 0});
  zone.onEvent = [&](const std::string& what, Collider& other) {
    // The log calls this handler for exits and stays too. Without the early return, the exits
    // caused below would run the same actions again.
    if (what != "triggerEnter") {
      return;
    }
    SceneObject& o = other.sceneObject();
    if (o.name() == "A") {
      engine.destroy(o);
    } else if (o.name() == "B") {
      o.setActive(false);
    } else {
      o.setTag("Seen");
      // This turns off the zone's own collider while its notifications are being delivered. Each
      // crate must still get exactly one enter and one exit, and C no stay.
      zone.sceneObject().getComponent<BoxCollider>()->setEnabled(false);
    }
  };
  step(3);
  EXPECT_EQ(zone.count("triggerEnter:A"), 1);
  EXPECT_EQ(zone.count("triggerEnter:B"), 1);
  EXPECT_EQ(zone.count("triggerEnter:C"), 1);
  EXPECT_EQ(zone.count("triggerExit:A"), 1);
  EXPECT_EQ(zone.count("triggerExit:B"), 1);
  EXPECT_EQ(zone.count("triggerExit:C"), 1);
  EXPECT_EQ(zone.count("triggerStay:C"), 0);
  EXPECT_NE(engine.findWithTag("Seen"), nullptr);
}

}  // namespace
}  // namespace platform::testing

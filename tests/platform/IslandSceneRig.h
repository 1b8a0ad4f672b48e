// Chains of jointed boxes dropped onto the ground in a Bullet world, built the same way for the
// islands-side-by-side world and for the library's own, for the tests and benches that compare
// the two.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/backends/BulletIslandWorld.h"
#include "platform/backends/BulletLockstepSolver.h"

namespace deadeye::test {

struct IslandScene {
    const char* name = "";
    int chains = 6;
    int bonesPerChain = 11;
    float spacing = 3.f;        // between chains along x; close chains fall onto each other
    float stagger = 0.f;        // each chain starts this much higher than the one before
    bool platform = false;      // a kinematic slab sliding under the first two chains
    float sunk = 0.f;           // how deep the lowest bones start in the ground
    int stillPairs = 0;         // pairs of joined boxes adrift at a whisper of a speed
    int batchSize = 128;        // the solver's smallest batch of rows
    int longJoint = 0;          // passes asked for by the first joint, when not zero
};

// One world of the scene; `workers` < 0 builds the library's own world and solver.
class IslandSceneRig {
public:
    static constexpr float kStep = 0.008f;

    IslandSceneRig(const IslandScene& scene, int workers) : scene_(scene) {
        if (workers < 0) {
            solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
            world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, solver_.get(), &configuration_);
        } else {
            auto solver = std::make_unique<BulletLockstepSolver>();
            world_ = std::make_unique<BulletIslandWorld>(&dispatcher_, &broadphase_, solver.get(), &configuration_, workers);
            solver_ = std::move(solver);
        }
        world_->getSolverInfo().m_minimumSolverBatchSize = scene.batchSize;
        Build();
    }
    ~IslandSceneRig() {
        for (auto& joint : joints_) world_->removeConstraint(joint.get());
        for (auto& body : bodies_) world_->removeRigidBody(body.get());
        world_->removeRigidBody(ground_.get());
        if (platform_) world_->removeRigidBody(platform_.get());
    }

    void Step() {
        if (platform_) {
            // Slides along z and sinks a little each step: it carries and pushes what lies on it.
            btTransform pose = platform_->getWorldTransform();
            pose.getOrigin() += btVector3(0.f, -0.02f * kStep, 0.4f * kStep);
            platform_->setWorldTransform(pose);
        }
        world_->stepSimulation(kStep, 0);
    }
    const std::vector<std::unique_ptr<btRigidBody>>& Bodies() const { return bodies_; }
    // How many islands have a body awake: the scene is only worth its name with several.
    int AwakeIslands() const {
        std::vector<int> tags;
        for (const auto& body : bodies_)
            if (body->isActive() && std::find(tags.begin(), tags.end(), body->getIslandTag()) == tags.end())
                tags.push_back(body->getIslandTag());
        return static_cast<int>(tags.size());
    }

private:
    btRigidBody& AddBody(btCollisionShape& shape, btScalar mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.f) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_->addRigidBody(bodies_.back().get());
        return *bodies_.back();
    }

    void Build() {
        ground_ = std::make_unique<btRigidBody>(0.f, nullptr, &groundShape_);
        ground_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_->addRigidBody(ground_.get());
        if (scene_.platform) {
            platform_ = std::make_unique<btRigidBody>(0.f, nullptr, &platformShape_);
            platform_->setCollisionFlags(platform_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            platform_->setActivationState(DISABLE_DEACTIVATION);
            platform_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f * scene_.spacing, 0.3f, 0)));
            world_->addRigidBody(platform_.get());
        }
        for (int c = 0; c < scene_.chains; ++c) {
            btRigidBody* previous = nullptr;
            const float base = (scene_.platform && c < 2 ? 0.45f : 0.15f) - scene_.sunk + scene_.stagger * c;
            for (int b = 0; b < scene_.bonesPerChain; ++b) {
                const btQuaternion tilt(btVector3(0.3f * c, 1.f, 0.7f).normalized(), 0.2f * b + 0.5f * c);
                btRigidBody& bone = AddBody(boneShape_, 4.f + b % 3,
                                            btTransform(tilt, btVector3(scene_.spacing * c, base + 0.32f * b, 0.05f * c)));
                bone.setLinearVelocity(btVector3(std::sin(1.f + c + b), 0.5f * std::cos(2.f * c), std::cos(2.f * c + b)));
                bone.setAngularVelocity(btVector3(0.5f * std::cos(c + 2.f * b), 0.3f, 0.2f * c));
                if (previous != nullptr) Join(*previous, bone, b);
                previous = &bone;
            }
        }
        for (int p = 0; p < scene_.stillPairs; ++p) {
            // Square to the axes and exactly a joint apart, with no gravity: the joint has next
            // to nothing to do, and its residual rounds to nothing while its pushes do not.
            const btVector3 at(-10.f - 4.f * p, 5.f, 0.f);
            // The arm between the two is slanted, so that the joint's three rows pull on each
            // other and every pass leaves a little for the next.
            const btVector3 arm(0.5f, 0.25f, 0.125f);
            btRigidBody& first = AddBody(pairShape_, 1.f, btTransform(btQuaternion::getIdentity(), at));
            btRigidBody& second = AddBody(pairShape_, 3.f, btTransform(btQuaternion::getIdentity(), at + 2.f * arm));
            for (btRigidBody* body : {&first, &second}) {
                body->setGravity(btVector3(0, 0, 0));
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            first.setLinearVelocity(btVector3(0.f, 1e-30f, 0.f));
            first.setAngularVelocity(btVector3(3e-30f, 0.f, -2e-30f));
            joints_.push_back(std::make_unique<btPoint2PointConstraint>(first, second, arm, -arm));
            world_->addConstraint(joints_.back().get(), true);
        }
    }

    void Join(btRigidBody& upper, btRigidBody& lower, int bone) {
        const btTransform inLower(btQuaternion::getIdentity(), btVector3(0, -0.16f, 0));
        const btTransform toUpper = upper.getWorldTransform().inverse() * lower.getWorldTransform() * inLower;
        if (bone % 2 == 0) {
            auto hinge = std::make_unique<btHingeConstraint>(upper, lower, toUpper, inLower);
            hinge->setLimit(-0.8f, 0.8f);
            joints_.push_back(std::move(hinge));
        } else {
            auto ball = std::make_unique<btConeTwistConstraint>(upper, lower, toUpper, inLower);
            ball->setLimit(0.6f, 0.6f, 0.3f);
            joints_.push_back(std::move(ball));
        }
        if (joints_.size() == 1 && scene_.longJoint > 0) joints_.back()->setOverrideNumSolverIterations(scene_.longJoint);
        world_->addConstraint(joints_.back().get(), true);
    }

    IslandScene scene_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    btBoxShape groundShape_{btVector3(60.f, 0.5f, 60.f)};
    btBoxShape platformShape_{btVector3(2.5f, 0.1f, 2.f)};
    btBoxShape boneShape_{btVector3(0.1f, 0.15f, 0.1f)};
    btBoxShape pairShape_{btVector3(0.25f, 0.25f, 0.25f)};
    std::unique_ptr<btRigidBody> ground_, platform_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

}  // namespace deadeye::test

/*
 * Tests the process-wide component registry, which maps names to factories. Names match without
 * regard to case, and each create runs the factory again. A failed create returns an HRESULT and
 * clears the output pointer. CreateInstance also asks the new object for the requested interface.
 * ScopedComponentRegistration installs a factory for its scope and then restores the previous one,
 * or removes the name if there was none. RegisterComponent binds constructor arguments when it
 * registers. Every test shares the singleton, so each one removes what it registered. Two tests
 * run creation on a detached thread with a timeout, so a factory that re-enters the registry and
 * blocks shows as a failed wait.
 */
#include "platform/component_registry.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using platform::Component;
using platform::ComponentPtr;
using platform::ComponentRegistry;
using platform::ScopedComponentRegistration;

// The interfaces inherit Component virtually, so BothServices holds a single Component subobject
// and converting it to ComponentPtr is not ambiguous.
struct IFolderService : virtual Component {
    virtual std::string Folders() const = 0;
};

struct IObjectService : virtual Component {
    virtual std::string Objects() const = 0;
};

// No class here implements this interface, so asking any registered component for it can only give
// E_NOINTERFACE or a null pointer.
struct IUnoffered : virtual Component {};

class FolderOnly : public IFolderService {
public:
    std::string Folders() const override { return "folders"; }
};

class BothServices : public IFolderService, public IObjectService {
public:
    std::string Folders() const override { return "both: folders"; }
    std::string Objects() const override { return "both: objects"; }
};

// Factories take nothing and return a ComponentPtr, the shape Register and
// ScopedComponentRegistration accept.
ComponentPtr MakeFolderOnly() {
    return std::make_shared<FolderOnly>();
}
ComponentPtr MakeBoth() {
    return std::make_shared<BothServices>();
}

// All tests share this one instance, so a name left registered by one test would be seen by the
// next.
ComponentRegistry& Registry() {
    return ComponentRegistry::Instance();
}

// Runs the work on a thread of its own whose future does not wait for it when dropped,
// so that a deadlock shows as a failed wait, not as a hanging test.
template <class Work>
auto RunDetached(Work work) {
    // The task's signature is taken from what work returns, so the future yields exactly that
    // type; once detached, a thread stuck in a deadlock stays blocked and only the timed wait
    // reports it.
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto future = task.get_future();
    std::thread(std::move(task)).detach();
    return future;
}

// The exact, all-lower and all-upper spellings must all find the one registration, for both
// CreateInstance and IsRegistered.
TEST(ComponentRegistry, CreatesByNameWithoutRegardToCase) {
    ScopedComponentRegistration folder("Test.FolderService.1", MakeFolderOnly);
    for (const char* name :
         {"Test.FolderService.1", "test.folderservice.1", "TEST.FOLDERSERVICE.1"}) {
        std::shared_ptr<IFolderService> service;
        ASSERT_EQ(Registry().CreateInstance(name, service), S_OK) << name;
        ASSERT_TRUE(service) << name;
        EXPECT_EQ(service->Folders(), "folders");
        EXPECT_TRUE(Registry().IsRegistered(name));
    }
}

TEST(ComponentRegistry, EachCreateMakesANewObject) {
    ScopedComponentRegistration folder("Test.FolderService.1", MakeFolderOnly);
    ComponentPtr first, second;
    ASSERT_EQ(Registry().Create("Test.FolderService.1", first), S_OK);
    ASSERT_EQ(Registry().Create("Test.FolderService.1", second), S_OK);
    // The shared pointers are compared by address, so equal pointers would mean the registry
    // handed back a cached object instead of calling the factory twice.
    EXPECT_NE(first, second);
}

TEST(ComponentRegistry, UnknownNameIsNotRegistered) {
    // The out parameter starts non-null so the test can see that a failed Create resets it rather
    // than leaving it untouched.
    ComponentPtr component = MakeFolderOnly();
    EXPECT_EQ(Registry().Create("Test.NoSuchComponent", component), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(component) << "a failed create leaves no object behind";

    std::shared_ptr<IFolderService> service = std::make_shared<FolderOnly>();
    EXPECT_EQ(Registry().CreateInstance("Test.NoSuchComponent", service), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(service);
    EXPECT_FALSE(Registry().IsRegistered("Test.NoSuchComponent"));
}

TEST(ComponentRegistry, FactoryYieldingNothingFails) {
    // A factory that returns a null pointer must turn into E_FAIL, never S_OK with an empty
    // result.
    ScopedComponentRegistration broken("Test.Broken", [] { return ComponentPtr(); });
    ComponentPtr component;
    EXPECT_EQ(Registry().Create("Test.Broken", component), E_FAIL);
    EXPECT_FALSE(component);
}

TEST(ComponentRegistry, InterfaceNotOfferedIsNoInterface) {
    ScopedComponentRegistration folder("Test.FolderService.1", MakeFolderOnly);
    // FolderOnly does not implement IObjectService; the pointer is pre-filled to prove the failure
    // clears it.
    std::shared_ptr<IObjectService> objects = std::make_shared<BothServices>();
    EXPECT_EQ(Registry().CreateInstance("Test.FolderService.1", objects), E_NOINTERFACE);
    EXPECT_FALSE(objects);
    std::shared_ptr<IUnoffered> unoffered;
    EXPECT_EQ(Registry().CreateInstance("Test.FolderService.1", unoffered), E_NOINTERFACE);
}

TEST(ComponentRegistry, ComponentWithTwoInterfacesGivesEither) {
    ScopedComponentRegistration both("Test.BothServices", MakeBoth);

    std::shared_ptr<IFolderService> folders;
    ASSERT_EQ(Registry().CreateInstance("Test.BothServices", folders), S_OK);
    EXPECT_EQ(folders->Folders(), "both: folders");

    std::shared_ptr<IObjectService> objects;
    ASSERT_EQ(Registry().CreateInstance("Test.BothServices", objects), S_OK);
    EXPECT_EQ(objects->Objects(), "both: objects");

    // One object asked for its other interface answers with itself.
    auto sameObjects = platform::QueryInterface<IObjectService>(folders);
    ASSERT_TRUE(sameObjects);
    // The two interface pointers have unrelated types and different addresses inside BothServices,
    // so both are cast to the concrete class to check they are one object.
    EXPECT_EQ(dynamic_cast<BothServices*>(sameObjects.get()),
              dynamic_cast<BothServices*>(folders.get()));
    EXPECT_FALSE(platform::QueryInterface<IUnoffered>(folders));
}

// A component built from arguments: a shared counter of its creations and a label.
class Counted : public IFolderService {
public:
    // Each construction increments the shared counter and keeps the new value, so the first object
    // is numbered 1 and the second 2.
    Counted(std::shared_ptr<int> creations, std::string label)
        : number_(++*creations), label_(std::move(label)) {}
    std::string Folders() const override { return label_ + " " + std::to_string(number_); }

private:
    int number_;
    std::string label_;
};

TEST(RegisterComponent, EachCreationMakesANewObjectFromTheRegisteredArguments) {
    auto creations = std::make_shared<int>(0);
    std::string label = "counted";
    platform::RegisterComponent<Counted>("Test.Counted", creations, label);
    // The registered factory must not see this change, as the expected texts "counted 1" and
    // "counted 2" show.
    label = "changed after registering";
    for (const char* expected : {"counted 1", "counted 2"}) {
        std::shared_ptr<IFolderService> service;
        ASSERT_EQ(Registry().CreateInstance("test.COUNTED", service), S_OK);
        EXPECT_EQ(service->Folders(), expected);
    }
    std::shared_ptr<IObjectService> objects;
    // This create still constructs a Counted before the interface check fails, so the counter goes
    // 1, 2 and then 3, which is the 3 checked below.
    EXPECT_EQ(Registry().CreateInstance("Test.Counted", objects), E_NOINTERFACE);
    // RegisterComponent has no scope guard, so the name must be removed by hand.
    Registry().Unregister("Test.Counted");
    EXPECT_EQ(*creations, 3);
}

TEST(RegisterComponent, AClassWithoutArgumentsIsCreatedByDefault) {
    // With no arguments the class is default-constructed.
    platform::RegisterComponent<BothServices>("Test.Defaulted");
    std::shared_ptr<IObjectService> objects;
    ASSERT_EQ(Registry().CreateInstance("Test.Defaulted", objects), S_OK);
    EXPECT_EQ(objects->Objects(), "both: objects");
    Registry().Unregister("Test.Defaulted");
}

TEST(ComponentRegistry, QueryInterfaceOfNothingIsNothing) {
    // A null pointer in gives a null pointer out.
    EXPECT_FALSE(platform::QueryInterface<IFolderService>(ComponentPtr()));
}

// Which factory is active is read from the result: MakeBoth gives S_OK for IObjectService, the
// null factory gives E_FAIL and MakeFolderOnly gives E_NOINTERFACE.
TEST(ScopedComponentRegistration, RestoresThePreviousFactory) {
    Registry().Register("Test.Replaceable", MakeFolderOnly);
    {
        // The upper-case name replaces the same entry that Register made in mixed case.
        ScopedComponentRegistration scripted("TEST.REPLACEABLE", MakeBoth);
        std::shared_ptr<IObjectService> objects;
        EXPECT_EQ(Registry().CreateInstance("Test.Replaceable", objects), S_OK)
            << "the scripted component is in place";
        {
            ScopedComponentRegistration inner("Test.Replaceable", [] { return ComponentPtr(); });
            ComponentPtr none;
            EXPECT_EQ(Registry().Create("Test.Replaceable", none), E_FAIL);
        }
        EXPECT_EQ(Registry().CreateInstance("Test.Replaceable", objects), S_OK)
            << "the inner scope restored the outer one";
    }
    std::shared_ptr<IObjectService> objects;
    EXPECT_EQ(Registry().CreateInstance("Test.Replaceable", objects), E_NOINTERFACE)
        << "the real component is back";
    Registry().Unregister("Test.Replaceable");
    EXPECT_FALSE(Registry().IsRegistered("Test.Replaceable"));
}

// When no factory was there before, the end of the scope must remove the name rather than restore
// one.
TEST(ScopedComponentRegistration, UnregistersWhenNothingWasThere) {
    {
        ScopedComponentRegistration scripted("Test.Transient", MakeFolderOnly);
        EXPECT_TRUE(Registry().IsRegistered("Test.Transient"));
    }
    EXPECT_FALSE(Registry().IsRegistered("Test.Transient"));
}

// A component that builds a helper component through the registry while it is created.
class Composite : public IObjectService {
public:
    // The constructor runs while the registry is still creating Test.Composite, so this call
    // re-enters it; if it fails, inner_ stays null and Objects reports "none".
    Composite() {
        std::shared_ptr<IFolderService> folders;
        if (Succeeded(
                ComponentRegistry::Instance().CreateInstance("Test.FolderService.1", folders))) {
            inner_ = folders;
        }
    }
    std::string Objects() const override { return inner_ ? inner_->Folders() : "none"; }

private:
    std::shared_ptr<IFolderService> inner_;
};

TEST(ComponentRegistry, FactoryMayCreateAnotherComponent) {
    ScopedComponentRegistration folder("Test.FolderService.1", MakeFolderOnly);
    ScopedComponentRegistration composite("Test.Composite",
                                          [] { return std::make_shared<Composite>(); });
    auto created = RunDetached([] {
        std::shared_ptr<IObjectService> objects;
        HRESULT hr = Registry().CreateInstance("Test.Composite", objects);
        return std::make_pair(hr, objects ? objects->Objects() : std::string());
    });
    ASSERT_EQ(created.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "creating a component inside a factory deadlocked";
    auto [hr, text] = created.get();
    EXPECT_EQ(hr, S_OK);
    // "folders" rather than "none" proves the nested create succeeded inside the factory.
    EXPECT_EQ(text, "folders");
}

TEST(ComponentRegistry, FactoryMayRegisterWhileCreated) {
    // The factory calls Register while a create is running; the test requires this to return
    // without blocking.
    ScopedComponentRegistration registering("Test.Registering", [] {
        Registry().Register("Test.RegisteredLater", MakeFolderOnly);
        return MakeFolderOnly();
    });
    auto created = RunDetached([] {
        ComponentPtr component;
        return Registry().Create("Test.Registering", component);
    });
    ASSERT_EQ(created.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "registering inside a factory deadlocked";
    EXPECT_EQ(created.get(), S_OK);
    EXPECT_TRUE(Registry().IsRegistered("Test.RegisteredLater"));
    // Register made a lasting entry, so it is removed here.
    Registry().Unregister("Test.RegisteredLater");
}

} // namespace

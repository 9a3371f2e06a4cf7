package com.biscuit.game;

/** A stand-in for the host activity: every method the game calls records itself. */
public class AppActivity {
  private static final AppActivity instance = new AppActivity();

  /** When true, getInstance returns null, as before the activity exists. */
  public static boolean noInstance = false;

  public static AppActivity getInstance() {
    HostLog.record("getInstance()Lcom/biscuit/game/AppActivity;");
    return noInstance ? null : instance;
  }

  public static void OpenMoreGame() {
    HostLog.record("OpenMoreGame()V");
  }

  public void saveImageToGallery(String file) {
    HostLog.record("saveImageToGallery(Ljava/lang/String;)V " + file);
  }

  public static void ExitGame() {
    HostLog.record("ExitGame()V");
  }

  public static void setMultyTouchOn() {
    HostLog.record("setMultyTouchOn()V");
  }

  public static void setMultyTouchOff() {
    HostLog.record("setMultyTouchOff()V");
  }

  // The game's entry points, found by the VM under their exported native names.
  public static native void NeedToShowAdUnity(boolean show);

  public static native void NeedToShowAdChartboost(boolean show);

  /** Loads the game's natives (linked into the test program) and reports both flags. */
  public static void reportAds(String library, boolean unity, boolean chartboost) {
    System.loadLibrary(library);
    NeedToShowAdUnity(unity);
    NeedToShowAdChartboost(chartboost);
  }
}

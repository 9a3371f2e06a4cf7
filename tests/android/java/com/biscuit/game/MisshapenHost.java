package com.biscuit.game;

/** A host class whose methods carry the right names but the wrong signatures or kinds. */
public class MisshapenHost {
  private static final MisshapenHost instance = new MisshapenHost();

  public static int OpenMoreGame() {
    HostLog.record("OpenMoreGame()I");
    return 0;
  }

  // Returns Object rather than the host class.
  public static Object getInstance() {
    HostLog.record("getInstance()Ljava/lang/Object;");
    return instance;
  }

  public void saveImageToGallery(String file) {
    HostLog.record("saveImageToGallery(Ljava/lang/String;)V " + file);
  }

  public static void ExitGame(int code) {
    HostLog.record("ExitGame(I)V");
  }

  // An instance method, not a static one.
  public void setMultyTouchOn() {
    HostLog.record("setMultyTouchOn()V");
  }

  public static void setMultyTouchOff(boolean on) {
    HostLog.record("setMultyTouchOff(Z)V");
  }
}
